// The protocol page ("Protokoll"): a layout without behaviour, one tab per world;
// the "Stygien" tab holds a drawing area with scroll bars, a list of counts by type
// and a side panel.
#pragma once

#include "controls/ControlStates.h"
#include "controls/ScrollBar.h"

class TProtPageForm {
 public:
  TProtPageForm();
  TProtPageForm(const TProtPageForm&) = delete;
  TProtPageForm& operator=(const TProtPageForm&) = delete;

  static constexpr const char* FormCaption = "ProtPage";
  static constexpr int StygienTabWidth = 578;
  static constexpr int StygienTabHeight = 393;
  static constexpr int Panel2Width = 185;
  static constexpr int ListView1Height = 130;

  TPageControlState ProtPageControl{"ProtPageControl"};
  TLabelState ProtStygienTabSheet{"ProtStygienTabSheet", "Stygien"};
  TLabelState ProtEldrienTabSheet{"ProtEldrienTabSheet", "Eldrien"};

  // "Stygien": Panel1 on the left (Panel3 above ListView1), Panel2 on the right.
  TLabelState Panel1{"Panel1"};
  TLabelState Panel2{"Panel2", "Panel2"};
  TLabelState Panel3{"Panel3", "Panel3"};
  // The area inside Panel3, with ScrollBar1 below it and ScrollBar2 to its right.
  TLabelState Panel5{"Panel5", "Panel5"};
  TScrollBarState ScrollBar1;
  TScrollBarState ScrollBar2;
  TListViewState ListView1{"ListView1"};

  // The main window shows the page; nothing else happens.
  void Show() { FVisible = true; }
  bool Visible() const { return FVisible; }

 private:
  bool FVisible = false;
};
