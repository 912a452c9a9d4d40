// A GF editor page wired to two worlds, their map views, an owner list and canned
// dialogs, with helpers that build small GFs and read the page's boxes.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "model/Map.h"
#include "pages/KFEditPage.h"
#include "support/TestDialogs.h"
#include "views/GFMap.h"

// Level of a terrain code: 100 water 0, 200 plain 1, 300 highland 2, 400 rocky 3,
// 500 mountain 4, 0 void -1.
struct TKfSite {
  int Kf = 18;  // all six neighbours of KF 18 lie inside the GF
  uint16_t Terrain = TPlain::Code;
  // By side NE, E, SE, SW, W, NW; ignored for sides on the GF border.
  std::array<uint16_t, 6> Neighbours{200, 200, 200, 200, 200, 200};
};

class KFEditPageTest : public ::testing::Test {
 protected:
  KFEditPageTest() {
    for (TGFMapEditor* view : {&StygienView, &EldrienView}) view->SetSize(640, 480);
    StygienView.GFMap = &Stygien;
    EldrienView.GFMap = &Eldrien;
    Form.StygienMap = &Stygien;
    Form.EldrienMap = &Eldrien;
    Form.StygienMapEditor = &StygienView;
    Form.EldrienMapEditor = &EldrienView;
    Form.GFOwnerList = &Owners;
    Form.CoordEdit.OnFocusRequest = [this](TControlState&) { ++CoordFocusRequests; };
  }

  // Opens gf in the page, as the main window does, then selects KF kf. The GF comes
  // first: the one shown before may be gone.
  void Open(TGF& gf, int kf = 1) {
    Form.KFMapEditor.SetGF(gf);
    Form.KFMapEditor.SetSelectedCell(kf);
  }

  // A fresh GF of plain terrain with the site's KF and its neighbours, opened on that KF.
  TGF& OpenSite(const TKfSite& site) {
    Own = std::make_unique<TGF>();
    for (int n = 1; n <= KFCount; ++n) Own->Kf(n).SetTerrain(TTerrain(TPlain::Code));
    Own->Kf(site.Kf).SetTerrain(TTerrain(site.Terrain));
    for (int d = 0; d < 6; ++d)
      if (const int m = KFNeighbour[site.Kf][d]; m > 0) Own->Kf(m).SetTerrain(TTerrain(site.Neighbours[d]));
    Open(*Own, site.Kf);
    return *Own;
  }

  TKf& Selected() { return Form.KFMapEditor.GF().Kf(Form.KFMapEditor.selectedCell()); }

  // "1" for each box of the family that is enabled, "0" for each disabled one, in tag order.
  std::string EnabledBoxes(EEdgeFeature feature) const {
    std::string text;
    for (const TCheckBoxState* box : Form.CheckBoxes(feature)) text += box->Enabled() ? '1' : '0';
    return text;
  }
  std::string TickedBoxes(EEdgeFeature feature) const {
    std::string text;
    for (const TCheckBoxState* box : Form.CheckBoxes(feature)) text += box->Checked() ? '1' : '0';
    return text;
  }

  TTestDialogs Dialogs;
  TGFMap Stygien{1};
  TGFMap Eldrien{2};
  TGFMapEditor StygienView;
  TGFMapEditor EldrienView;
  TGFOwnerList Owners;
  std::unique_ptr<TGF> Own;
  TKFEditForm Form{&Dialogs};
  int CoordFocusRequests = 0;
};
