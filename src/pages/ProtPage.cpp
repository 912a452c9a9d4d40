// The protocol page: its tabs and the design state of its controls.
#include "pages/ProtPage.h"

#include <initializer_list>

TProtPageForm::TProtPageForm() {
  ProtPageControl.AddPage(ProtStygienTabSheet);
  ProtPageControl.AddPage(ProtEldrienTabSheet);
  ProtPageControl.SetActivePageIndex(0);
  Panel1.Parent = &ProtStygienTabSheet;
  Panel2.Parent = &ProtStygienTabSheet;
  Panel3.Parent = &Panel1;
  ListView1.Parent = &Panel1;
  Panel5.Parent = &Panel3;
  ListView1.Columns = {{"Typ", 0}, {"Anzahl", 321}};
  // No page size: the thumb stays small and a page step moves one unit.
  for (TScrollBarState* bar : {&ScrollBar1, &ScrollBar2}) {
    bar->SetRange(0, 100);
    bar->SetLargeChange(1);
    bar->SetPosition(50);
  }
}
