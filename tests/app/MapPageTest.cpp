// The map page: world tabs and views, the popup menu and its handlers, the zoom
// tags, and the status line under the pointer.
#include <cmath>

#include "AppFixture.h"

namespace {

using apptest::AppTest;

struct TItem {
  std::string Name;
  std::string Caption;
  int Tag;
  bool operator==(const TItem&) const = default;
};

void PrintTo(const TItem& item, std::ostream* os) { *os << item.Name << " \"" << item.Caption << "\" " << item.Tag; }

std::vector<TItem> ItemsOf(const TMenuItemState& menu) {
  std::vector<TItem> items;
  for (const TMenuItemState* item : menu.Items) items.push_back({item->Name(), item->Caption(), item->Tag()});
  return items;
}

// The page is built bare, without the app fixture, so these checks see only what its constructor
// sets up.
TEST(MapPageFormTest, TwoWorldTabsEldrienFirstEachWithItsView) {
  TMapPageForm page;
  ASSERT_EQ(page.GFMapPageControl.Pages.size(), 2u);
  EXPECT_EQ(page.GFMapPageControl.Pages[0], &page.MapEldrienTabSheet);
  EXPECT_EQ(page.MapEldrienTabSheet.Caption(), "Eldrien");
  EXPECT_EQ(page.GFMapPageControl.Pages[1], &page.MapStygienTabSheet);
  EXPECT_EQ(page.MapStygienTabSheet.Caption(), "Stygien");
  EXPECT_EQ(page.GFMapPageControl.ActivePageIndex(), 0);
  // CurrentMapEditor follows the active tab. UserSelect(1) is the user's switch to the second tab,
  // so it must hand back the Stygien view.
  EXPECT_EQ(&page.CurrentMapEditor(), page.EldrienMapEditor.get());
  page.GFMapPageControl.UserSelect(1);
  EXPECT_EQ(&page.CurrentMapEditor(), page.StygienMapEditor.get());

  EXPECT_EQ(page.StygienMapEditor->PlaneName, "Stygien");
  // Each view starts on its own cell: Stygien on (50, 26), Eldrien on (50, 25).
  EXPECT_EQ(page.StygienMapEditor->SelectedCell(), (TIntegerPoint{50, 26}));
  EXPECT_EQ(page.EldrienMapEditor->PlaneName, "Eldrien");
  EXPECT_EQ(page.EldrienMapEditor->SelectedCell(), (TIntegerPoint{50, 25}));
  // A default TGFMapEditor serves as the reference. Its CenterOn gives the scroll position a view
  // of default size and radius takes when centred on that cell, so no pixel values are written
  // into the test.
  TGFMapEditor centred;
  centred.CenterOn(50, 25);
  EXPECT_EQ(page.EldrienMapEditor->VertScrollBar.Position(), centred.VertScrollBar.Position());

  // Setting a map gives it to the view.
  TGFMap stygien(1);
  // Only the Stygien view receives the map. The Eldrien view's GFMap stays null, which shows the
  // setter does not touch the other world.
  page.SetStygienMap(&stygien);
  EXPECT_EQ(page.StygienMap(), &stygien);
  EXPECT_EQ(page.StygienMapEditor->GFMap, &stygien);
  EXPECT_EQ(page.EldrienMapEditor->GFMap, nullptr);
}

TEST(MapPageFormTest, PopupMenuItemsInOrder) {
  TMapPageForm page;
  // Every item in the top-level popup carries tag 0. ItemsOf sees only direct children, so the
  // Zoom and export-region submenus are checked separately below.
  EXPECT_EQ(ItemsOf(page.GFMapPopupMenu),
            (std::vector<TItem>{{"LoadIntoGFEditorMenuItem", "Im GF-Edior öffnen", 0},
                                {"Separator1MenuItem", "-", 0},
                                {"CutMenuItem", "Ausschneiden", 0},
                                {"CopyMenuItem", "Kopieren", 0},
                                {"PasteMenuItem", "Einfügen", 0},
                                {"Separator2MenuItem", "-", 0},
                                {"MarkMenuItem", "Markieren", 0},
                                {"ClearMarksMenuItem", "Alle Markierungen löschen", 0},
                                {"Separator3MenuItem", "-", 0},
                                {"GoToMenuItem", "Gehe zu …", 0},
                                {"CenterGFMenuItem", "Zentrieren", 0},
                                {"ZoomMenuItem", "Zoom", 0},
                                {"SetExportRegionMenuItem", "Exportbereich festlegen", 0}}));
  // Each zoom item's tag equals its percentage. The zoom test derives the expected cell radius
  // from this tag.
  EXPECT_EQ(ItemsOf(page.ZoomMenuItem), (std::vector<TItem>{{"Zoom25MenuItem", "25%", 25},
                                                            {"Zoom50MenuItem", "50%", 50},
                                                            {"Zoom75MenuItem", "75%", 75},
                                                            {"Zoom100MenuItem", "100%", 100},
                                                            {"Zoom125MenuItem", "125%", 125},
                                                            {"Zoom150MenuItem", "150%", 150},
                                                            {"Zoom200MenuItem", "200%", 200}}));
  EXPECT_EQ(ItemsOf(page.SetExportRegionMenuItem),
            (std::vector<TItem>{{"SetExportRegionULMenuItem", "Linke Obere Ecke", 0},
                                {"SetExportRegionLRMenuItem", "Rechte Untere Ecke", 0}}));
  EXPECT_TRUE(page.SetExportRegionULMenuItem.ShowCheckRoom);
  EXPECT_TRUE(page.SetExportRegionLRMenuItem.ShowCheckRoom);
  // No zoom item is checked or auto-checked, so clicking one leaves no check mark in the menu.
  for (const TMenuItemState* item : page.ZoomMenuItem.Items) {
    EXPECT_FALSE(item->Checked());
    EXPECT_FALSE(item->AutoCheck);
  }
  // The clipboard items show the keys of "Bearbeiten".
  EXPECT_EQ(page.CutMenuItem.ShortCut, "Ctrl+X");
  EXPECT_EQ(page.CopyMenuItem.ShortCut, "Ctrl+C");
  EXPECT_EQ(page.PasteMenuItem.ShortCut, "Ctrl+V");
}

// Every test in this fixture starts with the app on the map page and the Stygien tab shown. The
// popup handlers therefore act on the Stygien view.
class MapPageTest : public AppTest {
 protected:
  void SetUp() override {
    StartOnMapPage();
    ShowWorld(TMapPageForm::StygienPageIndex);
  }
};

// The loop runs through the submenu in order, so each zoom is applied on top of the one before.
TEST_F(MapPageTest, ZoomTagsSetTheRadiusAndCentreOnTheSelection) {
  StygienView().SelectCell(30, 40);
  for (TMenuItemState* item : MapPage().ZoomMenuItem.Items) {
    SCOPED_TRACE(item->Caption());
    item->Click();
    // Tag() * 64 is integer arithmetic before the division by 100.0. For example, 150 * 64 = 9600,
    // and 9600 / 100.0 gives a radius of 96.0.
    EXPECT_DOUBLE_EQ(StygienView().CellRadius(), item->Tag() * 64 / 100.0);
    // The reference editor gets the same radius, selection and centre. Its scroll positions are
    // then what a correct zoom-and-centre must produce.
    TGFMapEditor expected;
    expected.SetCellRadius(StygienView().CellRadius());
    expected.SelectCell(30, 40);
    expected.CenterOn(30, 40);
    EXPECT_EQ(StygienView().HorzScrollBar.Position(), expected.HorzScrollBar.Position());
    EXPECT_EQ(StygienView().VertScrollBar.Position(), expected.VertScrollBar.Position());
    // The status line reads world, then zoom percent. No coordinate appears because the pointer
    // never moved over the view.
    EXPECT_EQ(MapPage().StatusBar.Caption(), "Stygien   Zoom " + std::to_string(item->Tag()) + " %");
  }
  // With 25 % giving a radius of 16, 100 % gives 64. The Eldrien view, never zoomed, still has
  // that radius.
  EXPECT_DOUBLE_EQ(MapPage().Zoom25MenuItem.Tag() * 64 / 100.0, 16.0);
  EXPECT_DOUBLE_EQ(EldrienView().CellRadius(), 64.0);
}

// Mark toggles the selected cell. The main window's "export marked" item is enabled after a mark
// and disabled again when the last mark is removed.
TEST_F(MapPageTest, MarkTwiceUnmarksAndEachClickUpdatesTheMarkedExport) {
  StygienView().SelectCell(12, 13);
  MapPage().MarkMenuItem.Click();
  EXPECT_TRUE(StygienView().IsMarked(12, 13));
  EXPECT_TRUE(Main().ExportMarkedGFMenuItem.Enabled());
  MapPage().MarkMenuItem.Click();
  EXPECT_FALSE(StygienView().IsMarked(12, 13));
  EXPECT_FALSE(Main().ExportMarkedGFMenuItem.Enabled());
  // This click re-marks (12, 13), so together with (14, 15) two cells are marked. ClearMarks then
  // empties the shown view; the Eldrien view had no marks and still has none.
  MapPage().MarkMenuItem.Click();
  StygienView().SelectCell(14, 15);
  MapPage().MarkMenuItem.Click();
  EXPECT_EQ(StygienView().MarkedCells().size(), 2u);
  MapPage().ClearMarksMenuItem.Click();
  EXPECT_TRUE(StygienView().MarkedCells().empty());
  EXPECT_FALSE(Main().ExportMarkedGFMenuItem.Enabled());
  EXPECT_TRUE(EldrienView().MarkedCells().empty());
}

TEST_F(MapPageTest, CentreGoesToTheSelectedGFsCoordinate) {
  StygienView().SelectCell(70, 10);
  MapPage().CenterGFMenuItem.Click();
  TGFMapEditor expected;
  expected.CenterOn(70, 10);
  EXPECT_EQ(StygienView().HorzScrollBar.Position(), expected.HorzScrollBar.Position());
  EXPECT_EQ(StygienView().VertScrollBar.Position(), expected.VertScrollBar.Position());
}

// Each corner item stores the currently selected cell as that corner of the shown view's export
// region.
TEST_F(MapPageTest, TheExportRegionCornersTakeTheSelection) {
  StygienView().SelectCell(40, 20);
  MapPage().SetExportRegionULMenuItem.Click();
  StygienView().SelectCell(45, 24);
  MapPage().SetExportRegionLRMenuItem.Click();
  EXPECT_EQ(StygienView().ExportRegionUpperLeft(), (TIntegerPoint{40, 20}));
  EXPECT_EQ(StygienView().ExportRegionLowerRight(), (TIntegerPoint{45, 24}));
  // An upper-left corner below and right of the lower-right one collapses the region.
  StygienView().SelectCell(47, 30);
  MapPage().SetExportRegionULMenuItem.Click();
  EXPECT_EQ(StygienView().ExportRegionUpperLeft(), (TIntegerPoint{47, 30}));
  EXPECT_EQ(StygienView().ExportRegionLowerRight(), (TIntegerPoint{47, 30}));
  // The Eldrien region is untouched, so its upper-left corner is still its start cell.
  EXPECT_EQ(EldrienView().ExportRegionUpperLeft(), (TIntegerPoint{50, 25}));
}

TEST_F(MapPageTest, OpeningAnEmptyCellInTheGFEditorCreatesItsGFAndSwitchesWithTheFocus) {
  // Focus is cleared first, so the last check proves the menu click moves focus into the GF
  // editor's map.
  GFEditor().KFMapEditor.SetFocused(false);
  ASSERT_TRUE(Main().StygienMap->IsUnset(33, 44));
  StygienView().SelectCell(33, 44);
  MapPage().LoadIntoGFEditorMenuItem.Click();
  EXPECT_FALSE(Main().StygienMap->IsUnset(33, 44));
  // The addresses are compared: the GF editor must show the very element now stored in the map,
  // not a copy of it.
  EXPECT_EQ(&GFEditor().KFMapEditor.GF(), &Main().StygienMap->getElement(33, 44));
  EXPECT_EQ(Main().ModulesPageControl.ActivePageIndex(), TMainForm::GFEditorPageIndex);
  // On the GF editor page the Edit menu is taken out of the main menu, and the KF export item
  // becomes enabled.
  EXPECT_FALSE(Main().MainMenu.Contains(Main().EditMenu));
  EXPECT_TRUE(Main().ExportKfMenuItem.Enabled());
  EXPECT_TRUE(GFEditor().KFMapEditor.Focused());
}

TEST_F(MapPageTest, ShowingTheKartePageRedrawsBothViewsFromTheirMaps) {
  // The map page is hidden first. Showing it again later is the event that should trigger the
  // redraw.
  Main().ModulesPageControl.UserSelect(TMainForm::GFEditorPageIndex);
  // Both views were drawn; now the Stygien view is on screen and the Eldrien view hidden.
  for (TGFMapEditor* view : {&StygienView(), &EldrienView()}) {
    // Each view is sized, shown and drawn once, so that both start up to date, with no rebuild
    // pending.
    view->SetSize(200, 150);
    view->Show();
    view->Redraw();
    ASSERT_FALSE(view->NeedsRebuild());
  }
  // The Eldrien view is hidden, as it would be behind the inactive tab.
  EldrienView().SetVisible(false);
  const int64_t rebuilds = StygienView().RebuildCount();
  const int64_t hiddenRebuilds = EldrienView().RebuildCount();
  // An edit in the GF editor meanwhile.
  Main().StygienMap->getElement(50, 26).Kf(1).SetTerrain(TTerrain(200));

  Main().ModulesPageControl.UserSelect(TMainForm::MapPageIndex);
  // Showing the page rebuilds the visible view exactly once. The hidden view is only flagged for a
  // rebuild; its count stays the same.
  EXPECT_EQ(StygienView().RebuildCount(), rebuilds + 1);
  EXPECT_TRUE(EldrienView().NeedsRebuild());
  EXPECT_EQ(EldrienView().RebuildCount(), hiddenRebuilds);
}

// ---- The status line ----

class StatusBarTest : public MapPageTest {
 protected:
  // Both views are sized to 800 × 600 and centred on their start cells. The middle of each view
  // therefore lies on the start GF.
  void SetUp() override {
    MapPageTest::SetUp();
    for (TGFMapEditor* view : {&StygienView(), &EldrienView()}) {
      view->SetSize(Width, Height);
      view->CenterOn(50, view == &StygienView() ? 26 : 25);
    }
  }
  // std::lrint rounds to the nearest pixel. Hex offsets such as e ≈ 55.43 are not whole numbers,
  // and truncating them could land on the wrong edge.
  void Move(TGFMapEditor& view, double x, double y) {
    view.MouseMove(0, static_cast<int>(std::lrint(x)), static_cast<int>(std::lrint(y)));
  }
  const std::string& Status() const { return MapPage().StatusBar.Caption(); }

  static constexpr int Width = 800;
  static constexpr int Height = 600;
};

TEST_F(StatusBarTest, ShowsTheWorldTheGFUnderThePointerAndTheZoom) {
  // R is the cell radius at 100 %, and e = R·√3/2 ≈ 55.43 is half a hex's height. Moving 1.5 R
  // across and e up or down reaches a diagonal neighbour; moving 2 e straight down reaches the
  // cell below.
  const double R = 64;
  const double e = R * std::sqrt(3.0) / 2;
  // The GF the view is centred on, and its neighbours to the upper right and below.
  Move(StygienView(), Width / 2.0, Height / 2.0);
  // The status line has the form world, three spaces, coordinate text, three spaces, then "Zoom n
  // %".
  EXPECT_EQ(Status(), "Stygien   1A+0   Zoom 100 %");
  Move(StygienView(), Width / 2.0 + 1.5 * R, Height / 2.0 - e);
  EXPECT_EQ(Status(), "Stygien   1A-1   Zoom 100 %");
  Move(StygienView(), Width / 2.0, Height / 2.0 + 2 * e);
  EXPECT_EQ(Status(), "Stygien   1B+0   Zoom 100 %");

  ShowWorld(TMapPageForm::EldrienPageIndex);
  // After the tab switch the line shows Eldrien with no coordinate. The pointer has not yet moved
  // over that view.
  EXPECT_EQ(Status(), "Eldrien   Zoom 100 %");
  Move(EldrienView(), Width / 2.0 - 1.5 * R, Height / 2.0 + e);
  EXPECT_EQ(Status(), "Eldrien   2A-1   Zoom 100 %");
  // MouseLeave drops the coordinate but keeps the world and zoom.
  EldrienView().MouseLeave();
  EXPECT_EQ(Status(), "Eldrien   Zoom 100 %");
}

TEST_F(StatusBarTest, AZoomByTheWheelShowsAtOnce) {
  ShowWorld(TMapPageForm::StygienPageIndex);
  TWheelEvent wheel;
  // Ctrl with one wheel step up zooms from 100 % to the next step, 125 %. The line updates without
  // any pointer move.
  wheel.Shift = ssCtrl;
  wheel.X = Width / 2;
  wheel.Y = Height / 2;
  wheel.StepsY = 1;
  ASSERT_TRUE(StygienView().MouseWheel(wheel));
  EXPECT_EQ(Status(), "Stygien   Zoom 125 %");
}

// With the pointer standing still, the line shows the GF that a scroll, a centring or
// a zoom brought under it.
TEST_F(StatusBarTest, TheCoordinateFollowsTheViewUnderAStillPointer) {
  TGFMapEditor& view = StygienView();
  const TGFMap& map = *Main().StygienMap;
  // The pointer sits 150 px right of and 100 px below the view's centre. Off-centre like this, a
  // scroll or zoom changes which GF lies under it.
  const int x = Width / 2 + 150;
  const int y = Height / 2 + 100;
  // The expected text is computed independently through GFUnder and the map's coordinate factory.
  // If the point falls outside the grid, the EXPECT fails and an empty string is used.
  const auto under = [&] {
    const std::optional<TIntegerPoint> cell = TMapPageForm::GFUnder(view, x, y);
    EXPECT_TRUE(cell);
    return cell ? map.CoordFactory().CreateCoordFromIndex(cell->X, cell->Y).ParserText() : std::string();
  };
  const auto expected = [&] {
    return "Stygien   " + under() + "   Zoom " + std::to_string(TMapPageForm::ZoomPercent(view)) + " %";
  };
  Move(view, x, y);
  const std::string first = Status();
  EXPECT_EQ(first, expected());

  TWheelEvent wheel;
  wheel.X = x;
  wheel.Y = y;
  // Without Ctrl the wheel scrolls instead of zooming. Two steps move the map enough that a
  // different GF ends up under the pointer.
  wheel.StepsY = -2;
  ASSERT_TRUE(view.MouseWheel(wheel));
  EXPECT_NE(Status(), first) << "the wheel moved the map by rows";
  EXPECT_EQ(Status(), expected());

  const std::string scrolled = Status();
  // Selecting (20, 40) and centring on it moves the map under the still pointer, so the line must
  // change.
  view.SelectCell(20, 40);
  MapPage().CenterGFMenuItem.Click();
  EXPECT_NE(Status(), scrolled);
  EXPECT_EQ(Status(), expected());

  // Zooming to 50 % changes both the GF under the pointer and the percentage shown.
  MapPage().Zoom50MenuItem.Click();
  EXPECT_EQ(Status(), expected());
  EXPECT_NE(Status().find("Zoom 50 %"), std::string::npos);

  // Once the pointer left, nothing is under it any more.
  view.MouseLeave();
  // After the pointer has left, a later zoom shows the world and zoom but no coordinate.
  MapPage().Zoom100MenuItem.Click();
  EXPECT_EQ(Status(), "Stygien   Zoom 100 %");
}

TEST_F(StatusBarTest, BesideTheGridNoCoordinateIsShownButOnGF00ItIs) {
  StygienView().CenterOn(0, 0);
  const double R = 64;
  const double e = R * std::sqrt(3.0) / 2;
  // The code treats each scroll position as the world coordinate at the middle of the view.
  // Subtracting half the view size gives the world position of the top-left pixel.
  const double left = StygienView().HorzScrollBar.Position() - Width / 2.0;
  const double top = StygienView().VertScrollBar.Position() - Height / 2.0;
  // GF (0, 0) has its centre at world (R, 101 e).
  Move(StygienView(), R - left, 101 * e - top);
  EXPECT_EQ(Status(), "Stygien   1A'+50   Zoom 100 %");
  // Moving 1.5 R further left leaves the grid, so no coordinate is shown there.
  Move(StygienView(), R - left - 1.5 * R, 101 * e - top);
  EXPECT_EQ(Status(), "Stygien   Zoom 100 %");
}

// The status line's coordinates are what the coordinate parser reads back.
TEST(CoordinateTextTest, EveryCellsTextParsesBackToItsCoordinate) {
  const TKUVCoordinateParser parser;
  // Every cell index of the first 75 rows in both planes is turned into text and parsed back. The
  // result must be the same coordinate.
  for (const int plane : {1, 2}) {
    const TGFMap map(plane);
    for (int32_t x = 0; x < TGFMap::Columns; ++x)
      for (int32_t y = 0; y < 75; ++y) {
        const TKUVCoord coord = map.CoordFactory().CreateCoordFromIndex(x, y);
        const std::string text = coord.ParserText();
        ASSERT_EQ(parser.Parse(text), coord) << text;
      }
  }
  // These are worked examples: index (57, 27) on plane 1 reads "1B-7", and index (43, 1) on plane
  // 2 reads "2B'-7".
  EXPECT_EQ(TGFMap(1).CoordFactory().CreateCoordFromIndex(57, 27).ParserText(), "1B-7");
  EXPECT_EQ(TGFMap(2).CoordFactory().CreateCoordFromIndex(43, 1).ParserText(), "2B'-7");
}

}  // namespace
