// The GF editor page in real widgets: every control under its name, the user's clicks,
// picks and keys reaching the page, the KF map editor repainting, the pop-up menus,
// the owner-drawn rows and the keyboard's way through the page.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QHelpEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ShownText.h"
#include "pages/KFEditPage.h"
#include "qt/QtCairoPaintBox.h"
#include "qt/QtGuard.h"
#include "qt/QtKFEditForm.h"
#include "qt/QtKFEditWidgets.h"
#include "render/GFRenderer.h"
#include "support/CairoStaticsAtExit.h"
#include "support/ShowcaseMap.h"
#include "support/TestDialogs.h"
#include "views/GFMap.h"
#include "views/KFMap.h"

namespace {

// The two arrays share the direction index d from 0 to 5. Sides[1] is "E" and Sides[4] is "W", so
// the sides opposite each other are three apart.
constexpr const char* Sides[] = {"NE", "E", "SE", "SW", "W", "NW"};
constexpr const char* Corners[] = {"Nor", "Est", "Mir", "Sued", "Wes", "Ydd"};

// The boxes of a family clockwise round the hexagon, as Tab visits them; the road's
// corners lie between its sides, starting at the top.
std::vector<std::string> RoundTheHexagon(const std::string& prefix, const char* kind, bool corners = false) {
  std::vector<std::string> names;
  // With corners, each corner name comes before its side. For "Road" and "CheckBox" the list
  // starts RoadNorCheckBox, RoadNECheckBox, RoadEstCheckBox and ends with twelve names.
  for (int d = 0; d < 6; ++d) {
    if (corners) names.push_back(prefix + Corners[d] + kind);
    names.push_back(prefix + Sides[d] + kind);
  }
  return names;
}

// The page's focusable controls in the order of the layout.
std::vector<std::string> LayoutOrder() {
  // The controls above the edge-feature groups come first, in the order the page lays them out.
  std::vector<std::string> names = {
      "CoordEdit",          "GFNorButton",         "GFEstButton",
      "GFMirButton",        "GFSuedButton",        "GFWesButton",
      "GFYddButton",        "GFTradeCenterCombo",  "GFTradeCenterKFEdit",
      "GFTradeCenterPotentialCheckBox",            "GFTradeCenterListView",
      "OwnerEdit",          "OwnerListView",       "GFNotesMemo",
      "KFMapEditor",        "TerrainCombo",
  };
  const auto add = [&names](const std::vector<std::string>& more) {
    names.insert(names.end(), more.begin(), more.end());
  };
  add(RoundTheHexagon("River", "CheckBox"));
  add(RoundTheHexagon("Wadi", "CheckBox"));
  names.push_back("FlowDirectionCheckBox");
  add(RoundTheHexagon("FlowDirection", "RadioButton"));
  add(RoundTheHexagon("Rapids", "CheckBox"));
  // These four families follow each other without anything between them in the Tab order.
  for (const char* prefix : {"Slope", "MountainPassage", "Cliff", "Landing"}) add(RoundTheHexagon(prefix, "CheckBox"));
  add({"HZCombo", "BuildingCombo", "SpecialBuildingCombo"});
  // The second run of families comes after the three content combos.
  for (const char* prefix : {"Wall", "Gate", "Trench", "Bridge"}) add(RoundTheHexagon(prefix, "CheckBox"));
  add(RoundTheHexagon("StreamBridge", "RadioButton"));
  // Only the road family has corner boxes, so it adds twelve names where every other family adds
  // six.
  add(RoundTheHexagon("Road", "CheckBox", true));
  add(RoundTheHexagon("Pass", "CheckBox"));
  add(RoundTheHexagon("Channel", "CheckBox"));
  return names;
}

// The focus widget under the name of its control (an editable combo's own edit
// stands for the combo).
QString FocusName() {
  QWidget* focus = QApplication::focusWidget();
  if (!focus) return {};
  // The focus of an editable combo sits in its line edit, whose parent is the combo. Taking the
  // parent's name makes the combo appear once in the visited list.
  if (auto* combo = qobject_cast<QComboBox*>(focus->parentWidget())) return combo->objectName();
  return focus->objectName();
}

// Each of red, green and blue may differ by at most the tolerance; alpha is not compared. With 24,
// (100, 100, 100) is near (120, 80, 124) but not near (125, 100, 100).
bool Near(const QColor& a, const QColor& b, int tolerance = 24) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// Holds two world maps with their editors, an owner list and a form wired to them all. Each test
// gets a fresh widget shown on the home GF.
class KFEditFormTest : public ::testing::Test {
 protected:
  KFEditFormTest() {
    // Both world views get a fixed size before they are linked to their maps and to the form.
    for (TGFMapEditor* view : {&StygienView, &EldrienView}) view->SetSize(640, 480);
    StygienView.GFMap = &Stygien;
    EldrienView.GFMap = &Eldrien;
    Form.StygienMap = &Stygien;
    Form.EldrienMap = &Eldrien;
    Form.StygienMapEditor = &StygienView;
    Form.EldrienMapEditor = &EldrienView;
    Form.GFOwnerList = &Owners;
    // The guard dialogs are registered here and unregistered in the destructor, so no later test
    // keeps a pointer into this fixture.
    SetGuardDialogs(&GuardDialogs);

    // Two owners: a default one and a named one. The owner combo starts with these two names.
    Owners.AddUnique(std::make_shared<TGFOwner>());
    Owners.AddUnique(std::make_shared<TGFOwner>(TGFOwner{"Haus Quolm"}));
    // The home GF is uniform plains with one trade centre entry on KF 19, whose KF carries a
    // matching trade centre, and one note.
    auto home = fixtures::UniformGF(TPlain::Code);
    home->TradeCenters.push_back({TradeCenterCity, 19, false});
    home->Kf(19).SetTradeCenter(TCity());
    home->Notes = {"Stadt im Tal"};
    fixtures::StoreAt(Stygien, 50, 26, std::move(home));
    // A water GF sits next to home at (51, 26). The notes test uses it as a GF with no notes.
    fixtures::StoreAt(Stygien, 51, 26, fixtures::UniformGF(TWater::Code));
    Home = &Stygien.getElement(50, 26);
  }
  ~KFEditFormTest() override { SetGuardDialogs(nullptr); }

  void SetUp() override {
    // The widget is made in SetUp, after the constructor has linked every map and list into Form,
    // so it binds a complete form.
    Widget = std::make_unique<QtKFEditForm>(Form);
    Widget->resize(780, 650);
    Widget->show();
    QApplication::setActiveWindow(Widget.get());
    // Key clicks and focus checks need the window active, so the test stops if it never becomes
    // so.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Widget.get()));
    Open(*Home);
  }

  // Opens gf as the main window does, then selects KF kf.
  void Open(TGF& gf, int kf = 1) {
    // The GF is set before FormShow so the page fills its controls from it. The KF is selected
    // only afterwards.
    Form.KFMapEditor.SetGF(gf);
    Form.FormShow();
    Form.KFMapEditor.SetSelectedCell(kf);
  }

  template <class W>
  W* Find(const char* name) const {
    // Find uses EXPECT rather than ASSERT: a missing widget is reported and yields null. Callers
    // that dereference it ASSERT first.
    W* widget = Widget->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QAction* Action(const char* name) const { return Find<QAction>(name); }

  // The KF the editor has selected, inside the GF it shows.
  TKf& Selected() { return Form.KFMapEditor.GF().Kf(Form.KFMapEditor.selectedCell()); }

  // Drops the combo's list down, moves to the item and presses Enter, as a user does.
  void Pick(const char* comboName, int item) {
    auto* combo = Find<QComboBox>(comboName);
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    // findData looks the item up by its data, so item is the value the state uses, not the row it
    // sorts to in the list.
    view->setCurrentIndex(view->model()->index(combo->findData(item), 0));
    // Return in the open list commits the current row and closes the list, as the next line
    // checks.
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_FALSE(view->isVisible());
  }

  // The centre of KF n in the KF map editor's widget.
  QPoint KFCentre(int n) {
    QtCairoPaintBox* box = Widget->KFMapEditorWidget();
    // The same centred placement the editor uses for the widget's present size, so the corners
    // match what is drawn.
    const TKFMapPlacement at = CentredPlacement(box->width(), box->height());
    QPointF sum;
    for (const TDoublePoint& corner : Form.KFMapEditor.GFRenderer().KFHexagon(n, at.X, at.Y, at.R))
      sum += QPointF(corner.X, corner.Y);
    // The average of the six corners is the hexagon's centre, rounded to whole pixels.
    return (sum / 6).toPoint();
  }

  // A right click at `at` into `widget` (a list's viewport) opens the menu of `control`;
  // the context-menu event is the one the window system adds to the press.
  QMenu* RightClick(QWidget* widget, QPoint at, const char* control) {
    QTest::mousePress(widget, Qt::RightButton, {}, at);
    // A synthetic press does not produce a context-menu event, so the test sends one itself,
    // between press and release as the window system would.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    QTest::mouseRelease(widget, Qt::RightButton, {}, at);
    // The page keeps one pop-up menu per control, looked up by the control's name.
    QMenu* menu = Widget->PopupMenu(QString::fromLatin1(control));
    EXPECT_TRUE(menu && menu->isVisible()) << control;
    return menu;
  }

  // Given to the form for its questions and messages, with answers the tests set in advance.
  TTestDialogs Dialogs;
  TTestDialogs GuardDialogs;
  TGFMap Stygien{1};
  TGFMap Eldrien{2};
  TGFMapEditor StygienView;
  TGFMapEditor EldrienView;
  TGFOwnerList Owners;
  TGF* Home = nullptr;
  // Declared after the maps, views, owner list and Dialogs, so all of these exist when the form is
  // built.
  TKFEditForm Form{&Dialogs};
  // Declared last, so it is destroyed first and never outlives the form it shows.
  std::unique_ptr<QtKFEditForm> Widget;
};

// ---- Controls -----------------------------------------------------------------------

TEST_F(KFEditFormTest, EveryControlIsThereUnderItsNameWithItsCaption) {
  // A null Caption means only the widget's presence and class are checked.
  struct TNamed {
    const char* Name;
    const char* Type;
    const char* Caption;
  };
  const TNamed controls[] = {
      {"GFPanel", "QFrame", nullptr},
      {"KfMapPanel", "QFrame", nullptr},
      {"KFSettingsPanel", "QFrame", nullptr},
      {"GFHexImage", "QWidget", nullptr},
      {"GFNorButton", "QToolButton", nullptr},
      {"GFEstButton", "QToolButton", nullptr},
      {"GFMirButton", "QToolButton", nullptr},
      {"GFSuedButton", "QToolButton", nullptr},
      {"GFWesButton", "QToolButton", nullptr},
      {"GFYddButton", "QToolButton", nullptr},
      {"CoordLabel", "QLabel", "Koordinate"},
      {"CoordEdit", "QLineEdit", nullptr},
      {"GFStatsGroupBox", "QGroupBox", "Statistik"},
      {"REHLabel", "QLabel", "REH"},
      {"WaterKFLabel", "QLabel", "Wasser KF:"},
      {"WaterKFOutputLabel", "QLabel", nullptr},
      {"REHWaterOutputLabel", "QLabel", nullptr},
      {"LandKFLabel", "QLabel", "Land KF:"},
      {"LandKFOutputLabel", "QLabel", nullptr},
      {"REHLandOutputLabel", "QLabel", nullptr},
      {"InhospitableLabel", "QLabel", "Unwirtlich:"},
      {"InhospitableOutputlabel", "QLabel", "nein"},
      {"HZPanel", "QFrame", nullptr},
      {"GFTradeCenterLabel", "QLabel", "HZ:"},
      {"GFTradeCenterCombo", "QComboBox", nullptr},
      {"GFTradeCenterKFLabel", "QLabel", "KF:"},
      {"GFTradeCenterKFEdit", "QLineEdit", nullptr},
      {"GFTradeCenterPotentialCheckBox", "QCheckBox", "Möglich"},
      {"GFTradeCenterListView", "QTreeWidget", nullptr},
      {"OwnerPanel", "QFrame", nullptr},
      {"OwnerLabel", "QLabel", "Besitzer:"},
      {"OwnerEdit", "QComboBox", nullptr},
      {"OwnerListView", "QTreeWidget", nullptr},
      {"NotesLabel", "QLabel", "Notizen:"},
      {"GFNotesMemo", "QPlainTextEdit", nullptr},
      {"KFMapEditor", "QtCairoPaintBox", nullptr},
      {"TerrainLabel", "QLabel", "Gelände"},
      {"TerrainCombo", "QComboBox", nullptr},
      {"KFLabel", "QLabel", "Kf : "},
      {"KFNumberOutputLabel", "QLabel", "1"},
      {"Bevel1", "QFrame", nullptr},
      {"TradeCenterLabel", "QLabel", "Handelszentrum"},
      {"HZCombo", "QComboBox", nullptr},
      {"BuildingLabel", "QLabel", "Gebäude"},
      {"BuildingCombo", "QComboBox", nullptr},
      {"SpecialBuildingLabel", "QLabel", "Spezialgebäude"},
      {"SpecialBuildingCombo", "QComboBox", nullptr},
      {"FlowDirectionCheckBox", "QCheckBox", "Fliessrichtung"},
      {"FlowdirectionGroupBox", "QGroupBox", nullptr},
      {"StreamBridgeGroupBox", "QGroupBox", "Strombrücke"},
  };
  for (const TNamed& control : controls) {
    SCOPED_TRACE(control.Name);
    QWidget* widget = Find<QWidget>(control.Name);
    ASSERT_NE(widget, nullptr);
    // inherits also matches base classes, so a subclass of the named Qt class passes.
    EXPECT_TRUE(widget->inherits(control.Type)) << widget->metaObject()->className();
    if (!control.Caption) continue;
    const QString caption = QString::fromUtf8(control.Caption);
    QString shown;
    // Only labels, group boxes and check boxes provide a caption here. A caption on any other
    // widget type would compare against an empty string.
    if (auto* label = qobject_cast<QLabel*>(widget)) shown = label->text();
    if (auto* box = qobject_cast<QGroupBox*>(widget)) shown = box->title();
    if (auto* check = qobject_cast<QCheckBox*>(widget)) shown = check->text();
    EXPECT_EQ(shown, caption);
  }

  // The edge-feature families: group box with caption, hexagon picture, six boxes.
  const std::pair<const char*, const char*> families[] = {
      {"River", "Fluss"},         {"Wadi", "Wadi"},           {"Rapids", "Stromschnelle"},
      {"Slope", "Aufgang"},       {"MountainPassage", "Durchgang"}, {"Cliff", "Klippe"},
      {"Landing", "Landestelle"}, {"Wall", "Mauer"},          {"Gate", "Tor"},
      {"Trench", "Graben"},       {"Bridge", "Brücke"},       {"Road", "Drachenstrasse"},
      {"Pass", "Pass"},           {"Channel", "Kanal"},
  };
  // Each family needs its group box with caption, a hexagon picture inside it, and its boxes. Road
  // has twelve boxes, every other family six.
  for (const auto& [prefix, caption] : families) {
    SCOPED_TRACE(prefix);
    const std::string p = prefix;
    auto* box = Find<QGroupBox>((p + "GroupBox").c_str());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), QString::fromUtf8(caption));
    EXPECT_NE(box->findChild<QWidget*>(QString::fromStdString(p + "HexImage")), nullptr);
    for (const std::string& name : RoundTheHexagon(p, "CheckBox", p == "Road"))
      EXPECT_NE(box->findChild<QCheckBox*>(QString::fromStdString(name)), nullptr) << name;
  }
  // These two radio families are found anywhere on the page, not inside a named group box.
  for (const char* prefix : {"FlowDirection", "StreamBridge"}) {
    EXPECT_NE(Find<QWidget>((std::string(prefix) + "HexImage").c_str()), nullptr);
    for (const std::string& name : RoundTheHexagon(prefix, "RadioButton"))
      EXPECT_NE(Find<QRadioButton>(name.c_str()), nullptr);
  }

  // Hints, and every control state of the page shown by a widget or a menu action.
  EXPECT_EQ(Find<QWidget>("REHWaterOutputLabel")->toolTip(), "Anzahl der REH aller Wasser KF in diesem GF");
  EXPECT_EQ(Find<QWidget>("REHLandOutputLabel")->toolTip(), "Anzahl der REH aller Land KF in diesem GF");
  for (const char* list : {"GFTradeCenterListView", "OwnerListView"})
    EXPECT_EQ(Find<QWidget>(list)->toolTip(), "Einträge hinzufügen/entfernen mit rechter Maustaste");
  // Every control state the form lists must be shown under its name, either by a widget, an action
  // or a menu.
  for (TControlState* control : Form.Controls()) {
    const QString name = QString::fromStdString(control->Name());
    const bool shown = Widget->findChild<QWidget*>(name) || Widget->findChild<QAction*>(name) ||
                       Widget->findChild<QMenu*>(name);
    EXPECT_TRUE(shown) << control->Name();
  }
}

TEST_F(KFEditFormTest, FlowDirectionTitleStaysUsableWhileItsGroupIsDisabled) {
  auto stream = fixtures::UniformGF(TStream::Code);
  // KF 18 of a uniform stream GF leaves the flow-direction group disabled while its title stays
  // usable.
  Open(*stream, 18);
  auto* title = Find<QCheckBox>("FlowDirectionCheckBox");
  auto* group = Find<QGroupBox>("FlowdirectionGroupBox");
  ASSERT_TRUE(title && group);
  EXPECT_FALSE(group->isEnabled());
  EXPECT_TRUE(title->isEnabled());
  // Qt disables every child of a disabled widget. The title can only stay enabled because it is
  // not inside the group.
  EXPECT_FALSE(group->isAncestorOf(title));
  // It sits over the group's top edge, where a title belongs.
  const QRect titleRect(title->mapTo(Widget.get(), QPoint()), title->size());
  const QRect groupRect(group->mapTo(Widget.get(), QPoint()), group->size());
  // The title's top may lie at most 4 pixels below the group's top, and its left edge must fall
  // within the group's width.
  EXPECT_LE(titleRect.top(), groupRect.top() + 4);
  EXPECT_TRUE(groupRect.contains(QPoint(titleRect.left(), groupRect.top())));

  QTest::mouseClick(title, Qt::LeftButton);
  EXPECT_TRUE(group->isEnabled());
  auto* southEast = Find<QRadioButton>("FlowDirectionSERadioButton");
  // The direction is checked between press and release, which shows the state changes on
  // mouse-down.
  QTest::mousePress(southEast, Qt::LeftButton);
  EXPECT_EQ(Selected().Terrain().StreamDirection(), StreamDirectionSE) << "acts on mouse-down";
  QTest::mouseRelease(southEast, Qt::LeftButton);
  EXPECT_TRUE(southEast->isChecked());
  EXPECT_FALSE(Find<QRadioButton>("FlowDirectionNWRadioButton")->isChecked());
}

// ---- Edge features and the repainted map --------------------------------------------

TEST_F(KFEditFormTest, ARiverBoxChangesBothKFAndTheMapShowsTheRiver) {
  Open(*Home, 18);
  QtCairoPaintBox* map = Widget->KFMapEditorWidget();
  TGFRenderer& renderer = Form.KFMapEditor.GFRenderer();
  const TKFMapPlacement at = CentredPlacement(map->width(), map->height());
  // Side 1 of KF 18 is its E side, as Sides[1] names it.
  const TSegment side = renderer.KFSide(18, 1, at.X, at.Y, at.R);
  // Just across the side from KF 18, beside the outline that marks the selected KF.
  const QPoint middle = QPointF((side.A.X + side.B.X) / 2 + 2, (side.A.Y + side.B.Y) / 2).toPoint();
  // Only a vertical side makes the 2-pixel step in x cross it.
  ASSERT_NEAR(side.A.X, side.B.X, 1e-9) << "the E side runs straight down";
  const TRGB& river = renderer.Colour(GFColourRiver);
  // The renderer's colour channels are fractions. fromRgbF turns them into a QColor the grabbed
  // pixels can be compared with.
  const QColor riverColour = QColor::fromRgbF(float(river.R), float(river.G), float(river.B));
  // Before the click the pixel is not river coloured, so the later match comes from the click.
  EXPECT_FALSE(Near(map->grab().toImage().pixelColor(middle), riverColour));

  QTest::mouseClick(Find<QCheckBox>("RiverECheckBox"), Qt::LeftButton);
  // E is side 1, so KF 18 gets bit 1 << 1 = 2. The neighbour across it gets bit 1 << 4 = 16, since
  // side 4 (W) faces side 1.
  EXPECT_EQ(Home->Kf(18).River, 1 << 1);
  EXPECT_EQ(Home->Kf(KFNeighbour[18][1]).River, 1 << 4) << "the neighbour's W side";
  EXPECT_TRUE(Near(map->grab().toImage().pixelColor(middle), riverColour));
  // With a river on E, the E bridge becomes possible and the E wadi does not.
  EXPECT_TRUE(Find<QCheckBox>("BridgeECheckBox")->isEnabled());
  EXPECT_FALSE(Find<QCheckBox>("WadiECheckBox")->isEnabled());
}

// ---- KF contents by combo and by menu -----------------------------------------------

TEST_F(KFEditFormTest, ContentsArePickedFromTheCombos) {
  Open(*Home, 18);
  // Pick goes by item data, so these numbers are the values the states use, not rows of the lists.
  Pick("TerrainCombo", 3);
  EXPECT_EQ(Selected().Terrain().TerrainType(), TMist::Code);
  EXPECT_TRUE(Find<QCheckBox>("FlowDirectionCheckBox")->isEnabled());
  Pick("HZCombo", 6);
  EXPECT_EQ(Selected().TradeCenter().TradeCenterType(), TradeCenterRuinedCity);
  // The fixture's own entry plus the one added for this KF make two rows.
  EXPECT_EQ(Find<QTreeWidget>("GFTradeCenterListView")->topLevelItemCount(), 2) << "the KF got an entry";
  Pick("BuildingCombo", 8);
  EXPECT_EQ(Selected().Building().BuildingType(), BuildingStreamBridge);
  EXPECT_TRUE(Find<QGroupBox>("StreamBridgeGroupBox")->isEnabled());
  EXPECT_TRUE(Find<QRadioButton>("StreamBridgeERadioButton")->isChecked());
  QTest::mouseClick(Find<QRadioButton>("StreamBridgeWRadioButton"), Qt::LeftButton);
  EXPECT_EQ(Selected().Building().Direction(), SBDirectionW);
  Pick("SpecialBuildingCombo", 8);
  EXPECT_EQ(Selected().SpecialBuilding().BuildingType(), BuildingGHZ);
  // The label shows the GF's land REH sum once the special building is set.
  EXPECT_EQ(Find<QLabel>("REHLandOutputLabel")->text(), QString::number(Home->LandREHSum()));
  // None of these picks made a guard show a message.
  EXPECT_TRUE(GuardDialogs.Messages.empty());
}

TEST_F(KFEditFormTest, ContentsArePickedFromTheMapsMenuWhichARightClickOpensWithoutSelecting) {
  struct TMenuPick {
    const char* Action;
    const char* Combo;
    const char* Shown;
  };
  // The action names carry the item number they set. Shown is the caption the matching combo must
  // display afterwards.
  const TMenuPick picks[] = {
      {"TerrainMountainMenuItem502", "TerrainCombo", "Vulkan/aktiv"},
      {"TerrainWaterMenuItem306", "TerrainCombo", "Hochland/Oase"},
      {"HZMenuItem5", "HZCombo", "Hauptstadt"},
      {"BuildingMenuItem22", "BuildingCombo", "Dreistöckiger Bergfried"},
      {"SpecialBuildingMenuItem46", "SpecialBuildingCombo", "Grabmal"},
  };
  Open(*Home, 18);
  for (const TMenuPick& pick : picks) {
    SCOPED_TRACE(pick.Action);
    // A right click on KF 30 opens the menu for each pick. The menu acts on the selected KF 18, as
    // the next line and the final checks show.
    QMenu* menu = RightClick(Widget->KFMapEditorWidget(), KFCentre(30), "KFMapEditor");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Form.KFMapEditor.selectedCell(), 18);
    QAction* action = menu->findChild<QAction*>(QString::fromLatin1(pick.Action));
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->icon().isNull());
    action->trigger();
    // The menu is hidden after each trigger so the next right click opens it again.
    menu->hide();
    EXPECT_EQ(Find<QComboBox>(pick.Combo)->currentText(), QString::fromUtf8(pick.Shown));
  }
  // Two terrain picks ran; the second, 306, is the one that stays.
  EXPECT_EQ(Home->Kf(18).Terrain().TerrainType(), 306);
  EXPECT_EQ(Home->Kf(18).TradeCenter().TradeCenterType(), TradeCenterCapital);
  EXPECT_EQ(Home->Kf(18).Building().BuildingType(), BuildingThreeStoryDonjon);
  EXPECT_EQ(Home->Kf(18).SpecialBuilding().BuildingType(), BuildingTomb);

  // The menu's top level in its order.
  QStringList captions;
  for (QAction* action : Widget->PopupMenu("KFMapEditor")->actions())
    captions << (action->isSeparator() ? QStringLiteral("-") : ShownText(action));
  EXPECT_EQ(captions, (QStringList{"Rückgängig", "Wiederherstellen", "-", "Gelände", "Handelszentrum", "Gebäude",
                                   "Spezialgebäude", "-", "GF füllen mit", "GF löschen"}));
}

TEST_F(KFEditFormTest, FillingAndDeletingFromTheMenuRefreshTheWholePage) {
  Open(*Home, 18);
  QMenu* menu = RightClick(Widget->KFMapEditorWidget(), KFCentre(1), "KFMapEditor");
  ASSERT_NE(menu, nullptr);
  // The fill reaches every KF; KF 48 is checked, far from the right-clicked KF 1, and the combo
  // shows the new terrain.
  menu->findChild<QAction*>("FillWaterMenuItem")->trigger();
  menu->hide();
  EXPECT_EQ(Home->Kf(48).Terrain().TerrainType(), TWater::Code);
  EXPECT_EQ(Find<QComboBox>("TerrainCombo")->currentText(), "Wasser");
  // Water has no river, so the river group locks.
  EXPECT_FALSE(Find<QGroupBox>("RiverGroupBox")->isEnabled());

  // The delete asks one yes/no question. The prepared answer true lets it go ahead, and the
  // question count of 1 confirms it was asked.
  Dialogs.YesNoAnswers = {true};
  menu = RightClick(Widget->KFMapEditorWidget(), KFCentre(1), "KFMapEditor");
  menu->findChild<QAction*>("GFDeleteMenuItem")->trigger();
  menu->hide();
  EXPECT_EQ(Dialogs.Questions.size(), 1u);
  // Deleting clears the GF's notes too, and the memo and terrain combo follow.
  EXPECT_TRUE(Home->Notes.empty());
  EXPECT_TRUE(Find<QPlainTextEdit>("GFNotesMemo")->toPlainText().isEmpty());
  EXPECT_EQ(Find<QComboBox>("TerrainCombo")->currentText(), "Unbekannt");
}

// ---- Widths ---------------------------------------------------------------------------

// With room the combos show their longest captions whole; where the room ends the
// caption ends in an ellipsis and the tooltip shows it whole.
TEST_F(KFEditFormTest, CombosShowTheirLongestCaptionsWhereThereIsRoomAndElideWhereNot) {
  struct TLongest {
    const char* Combo;
    TComboState* State;
    int Item;
  };
  // Each entry's Item is the state index of the longest caption in that combo.
  const TLongest longest[] = {{"HZCombo", &Form.HZCombo, 4},
                              {"BuildingCombo", &Form.BuildingCombo, 4},
                              {"SpecialBuildingCombo", &Form.SpecialBuildingCombo, 2},
                              {"GFTradeCenterCombo", &Form.GFTradeCenterCombo, 6},
                              {"TerrainCombo", &Form.TerrainCombo, 26}};
  // The indices are set on the states, so the widgets follow through their bindings.
  for (const TLongest& c : longest) c.State->SetItemIndex(c.Item);
  const auto whole = [&](const char* name) {
    // A combo that shows its caption whole shows exactly its current text.
    auto* combo = Find<QtElidingComboBox>(name);
    return combo && combo->ShownText() == combo->currentText();
  };
  // The layout settles in the event loop.
  Widget->resize(1900, 1000);
  const auto allWhole = [&] {
    return std::all_of(std::begin(longest), std::end(longest), [&](const TLongest& c) { return whole(c.Combo); });
  };
  // qWaitFor polls until all combos are whole or time runs out. Only on a timeout is each combo
  // reported on its own, so the failure names the combo that is cut.
  if (!QTest::qWaitFor(allWhole)) {
    for (const TLongest& c : longest) EXPECT_TRUE(whole(c.Combo)) << c.Combo;
  }
  EXPECT_EQ(Find<QComboBox>("BuildingCombo")->currentText(), "Dreistöckiger Bergfried");

  // Back at the fixture size the building combo lacks room. Its shown text must end in the single
  // ellipsis character U+2026.
  Widget->resize(780, 650);
  auto* building = Find<QtElidingComboBox>("BuildingCombo");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !whole("BuildingCombo"); }));
  EXPECT_TRUE(building->ShownText().endsWith(QChar(0x2026)));
  const QPoint at = building->rect().center();
  // A tooltip event at the combo's centre asks for the tooltip, which must hold the whole caption.
  QHelpEvent help(QEvent::ToolTip, at, building->mapToGlobal(at));
  QApplication::sendEvent(building, &help);
  EXPECT_EQ(QToolTip::text(), "Dreistöckiger Bergfried");
  QToolTip::hideText();
}

// ---- Owner-drawn rows ---------------------------------------------------------------

TEST_F(KFEditFormTest, TerrainListDropsFifteenOwnerDrawnRowsInTheirColourBands) {
  auto* combo = Find<QComboBox>("TerrainCombo");
  ASSERT_NE(combo, nullptr);
  combo->showPopup();
  QAbstractItemView* view = combo->view();
  ASSERT_TRUE(view->isVisible());
  // The viewport height divided by the fixed row height gives the number of rows the open list
  // shows: 15.
  EXPECT_EQ(view->viewport()->height() / TKFEditForm::ComboRowHeight, 15);
  EXPECT_TRUE(view->verticalScrollBar()->isVisible()) << "42 items in 15 rows scroll with a bar";
  // The colours are sampled at the top of the list, where the rows checked below are drawn.
  view->scrollToTop();
  const QImage rows = view->viewport()->grab().toImage();
  // Each row's colour is read 3 pixels inside its right edge at its vertical centre. The row
  // height must equal the form's fixed row height.
  const auto rowColour = [&](int item) {
    const QRect r = view->visualRect(view->model()->index(combo->findData(item), 0));
    EXPECT_EQ(r.height(), TKFEditForm::ComboRowHeight);
    return rows.pixelColor(r.right() - 3, r.center().y());
  };
  EXPECT_EQ(rowColour(0), QColor(239, 239, 239));
  EXPECT_EQ(rowColour(5), QColor(116, 239, 255));
  EXPECT_EQ(rowColour(10), QColor(191, 255, 191)) << "Eissee lies in the plains' band";
  // Its icon: a blue water hexagon at the row's left top corner.
  const QRect water = view->visualRect(view->model()->index(combo->findData(5), 0));
  // The icon is sampled 8 pixels in from the row's top-left corner, with a wider tolerance of 40.
  EXPECT_TRUE(Near(rows.pixelColor(water.left() + 8, water.top() + 8), QColor(128, 229, 255), 40));
  combo->hidePopup();
}

TEST_F(KFEditFormTest, TradeCenterEntriesAreAddedEditedAndRemovedThroughTheList) {
  auto* list = Find<QTreeWidget>("GFTradeCenterListView");
  ASSERT_NE(list, nullptr);
  // With the GF's entries cleared and the page reopened, no entry exists, so the entry combo is
  // locked.
  Home->TradeCenters.clear();
  Open(*Home);
  EXPECT_FALSE(Find<QComboBox>("GFTradeCenterCombo")->isEnabled());

  // The right click lands on an empty list, so there is nothing to remove.
  QMenu* menu = RightClick(list->viewport(), QPoint(20, 20), "GFTradeCenterListView");
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(Action("GFTradeCenterRemoveEntryMenuItem")->isEnabled());
  Action("GFTradeCenterAddEntryMenuItem")->trigger();
  menu->hide();
  ASSERT_EQ(Home->TradeCenters.size(), 1u);
  EXPECT_TRUE(Find<QComboBox>("GFTradeCenterCombo")->isEnabled());
  // A new entry starts as "Festung", and the entry controls unlock because it is selected.
  EXPECT_EQ(Find<QComboBox>("GFTradeCenterCombo")->currentText(), "Festung");

  // A new entry is possible: its square is crossed, in white on a selected row and in
  // black on the list's background otherwise.
  const QRect row = list->visualItemRect(list->topLevelItem(0));
  EXPECT_EQ(row.height(), TKFEditForm::ComboRowHeight);
  const auto squareCentre = [&] {
    // The square's centre is sampled at a fixed offset inside the first row. Each call grabs the
    // viewport anew, so it sees the latest drawing.
    return list->viewport()->grab().toImage().pixelColor(row.left() + 77, row.top() + 7);
  };
  EXPECT_TRUE(Near(squareCentre(), Qt::white, 60));
  // Clearing the selection turns the cross black and locks the entry controls.
  list->clearSelection();
  EXPECT_TRUE(Near(squareCentre(), Qt::black, 60));
  // With no row selected no entry is current: the entry controls lock until one is.
  EXPECT_FALSE(Find<QComboBox>("GFTradeCenterCombo")->isEnabled());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
  EXPECT_TRUE(Find<QComboBox>("GFTradeCenterCombo")->isEnabled());

  Pick("GFTradeCenterCombo", 6);
  EXPECT_EQ(Home->TradeCenters[0].TradeCenterType, TradeCenterRuinedCity);
  auto* kf = Find<QLineEdit>("GFTradeCenterKFEdit");
  kf->setFocus();
  // "9x9" and Enter leave 48 in both the field and the entry. The field shows the stored value
  // after Enter, not the keys that were typed.
  QTest::keyClicks(kf, "9x9");
  QTest::keyClick(kf, Qt::Key_Return);
  EXPECT_EQ(kf->text(), "48");
  EXPECT_EQ(Home->TradeCenters[0].KF, 48);
  auto* potential = Find<QCheckBox>("GFTradeCenterPotentialCheckBox");
  ASSERT_TRUE(potential->isEnabled());
  // Unticking "Möglich" clears the entry's flag. The square then shows only the selected row's
  // highlight colour.
  QTest::mouseClick(potential, Qt::LeftButton);
  EXPECT_FALSE(Home->TradeCenters[0].PotentialTradeCenter);
  EXPECT_TRUE(Near(squareCentre(), list->palette().color(QPalette::Active, QPalette::Highlight), 60))
      << "no cross any more on the selected row";

  // Removing is allowed once the click lands on an existing row.
  menu = RightClick(list->viewport(), row.center(), "GFTradeCenterListView");
  EXPECT_TRUE(Action("GFTradeCenterRemoveEntryMenuItem")->isEnabled());
  Action("GFTradeCenterRemoveEntryMenuItem")->trigger();
  menu->hide();
  EXPECT_TRUE(Home->TradeCenters.empty());
  EXPECT_EQ(list->topLevelItemCount(), 0);
  EXPECT_FALSE(Find<QComboBox>("GFTradeCenterCombo")->isEnabled());
}

TEST_F(KFEditFormTest, OwnersAreRenamedAddedAndRemovedThroughTheList) {
  auto* list = Find<QTreeWidget>("OwnerListView");
  auto* combo = Find<QComboBox>("OwnerEdit");
  ASSERT_TRUE(list && combo);
  // Two owner names, sorted by text, so the named owner comes before "Niemand".
  EXPECT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(0), "Haus Quolm") << "sorted";

  combo->lineEdit()->setFocus();
  combo->lineEdit()->selectAll();
  // Typing a new name and pressing Enter renames the GF's first owner. It also adds the name to
  // the shared owner list, which grows from 2 to 3, and to the combo.
  QTest::keyClicks(combo->lineEdit(), "Bund von Mira");
  QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(Home->Owners[0]->Name, "Bund von Mira");
  EXPECT_EQ(list->topLevelItem(0)->text(0), "Bund von Mira");
  EXPECT_EQ(combo->count(), 3);
  EXPECT_EQ(Owners.size(), 3u);

  QMenu* menu = RightClick(list->viewport(), list->visualItemRect(list->topLevelItem(0)).center(), "OwnerListView");
  ASSERT_NE(menu, nullptr);
  // The GF's only owner cannot be removed.
  EXPECT_FALSE(Action("OwnerRemoveEntryMenuItem")->isEnabled()) << "a GF keeps one owner";
  // A new owner entry starts as "Niemand".
  Action("OwnerAddMenuItem")->trigger();
  menu->hide();
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->topLevelItem(1)->text(0), "Niemand");

  // Selecting the second row puts its owner's name into the combo.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(1)).center());
  EXPECT_EQ(combo->currentText(), "Niemand");
  menu = RightClick(list->viewport(), list->visualItemRect(list->topLevelItem(1)).center(), "OwnerListView");
  EXPECT_TRUE(Action("OwnerRemoveEntryMenuItem")->isEnabled());
  Action("OwnerRemoveEntryMenuItem")->trigger();
  menu->hide();
  EXPECT_EQ(list->topLevelItemCount(), 1);
  EXPECT_EQ(Home->Owners.size(), 1u);
  EXPECT_EQ(combo->currentText(), "Bund von Mira");

  // A known name picked from the list renames the owner too.
  Pick("OwnerEdit", 1);
  EXPECT_EQ(Home->Owners[0]->Name, "Haus Quolm");
  EXPECT_EQ(list->topLevelItem(0)->text(0), "Haus Quolm");
  EXPECT_EQ(combo->currentText(), "Haus Quolm");
  EXPECT_EQ(Owners.size(), 3u);
}

// Removing the selected first entry leaves no row selected: the entry controls show
// no entry and are locked until the user selects a row again.
TEST_F(KFEditFormTest, WithNoEntrySelectedTheEntryControlsAreEmptyAndLocked) {
  auto* list = Find<QTreeWidget>("GFTradeCenterListView");
  auto* combo = Find<QComboBox>("GFTradeCenterCombo");
  auto* kf = Find<QLineEdit>("GFTradeCenterKFEdit");
  auto* potential = Find<QCheckBox>("GFTradeCenterPotentialCheckBox");
  ASSERT_TRUE(list && combo && kf && potential);
  // Two entries, so removing the first still leaves one entry, which is not selected.
  Home->TradeCenters = {{TradeCenterFortress, 3, false}, {TradeCenterMarket, 7, true}};
  Open(*Home);
  ASSERT_EQ(combo->currentText(), "Festung");

  QMenu* menu = RightClick(list->viewport(), list->visualItemRect(list->topLevelItem(0)).center(),
                           "GFTradeCenterListView");
  Action("GFTradeCenterRemoveEntryMenuItem")->trigger();
  menu->hide();
  ASSERT_EQ(Home->TradeCenters.size(), 1u);
  EXPECT_TRUE(list->selectedItems().isEmpty());
  EXPECT_FALSE(combo->isEnabled());
  EXPECT_FALSE(kf->isEnabled());
  EXPECT_FALSE(potential->isEnabled());
  // The locked controls show an empty entry: "kein HZ", no KF and no tick.
  EXPECT_EQ(combo->currentText(), "kein HZ");
  EXPECT_TRUE(kf->text().isEmpty());
  EXPECT_FALSE(potential->isChecked());

  // Selecting the remaining row fills the controls with its values, "Markt" and 7, and unlocks
  // them.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
  EXPECT_TRUE(combo->isEnabled());
  EXPECT_TRUE(kf->isEnabled());
  EXPECT_EQ(combo->currentText(), "Markt");
  EXPECT_EQ(kf->text(), "7");
  Pick("GFTradeCenterCombo", 3);
  EXPECT_EQ(Home->TradeCenters[0].TradeCenterType, TradeCenterCity);
}

// An owner needs a name: the field cleared and left, or Enter on it, brings back the
// owner's name; a completion the field shows is what Enter stores.
TEST_F(KFEditFormTest, TheOwnerFieldRefusesAnEmptyNameAndTakesItsCompletion) {
  auto* combo = Find<QComboBox>("OwnerEdit");
  auto* list = Find<QTreeWidget>("OwnerListView");
  ASSERT_TRUE(combo && list);
  QLineEdit* field = combo->lineEdit();
  ASSERT_EQ(field->text(), "Niemand");

  field->setFocus();
  field->selectAll();
  // Clearing the field and pressing Enter brings the owner's name back.
  QTest::keyClick(field, Qt::Key_Delete);
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(field->text(), "Niemand");
  field->selectAll();
  // A name of spaces only counts as empty. Leaving the field by moving the focus restores the
  // name, and no owner is added.
  QTest::keyClicks(field, "   ");
  list->setFocus();
  EXPECT_EQ(field->text(), "Niemand");
  EXPECT_EQ(Home->Owners[0]->Name, "Niemand");
  EXPECT_EQ(Owners.size(), 2u) << "no owner without a name";

  // "Ha" completes inline to the known "Haus Quolm"; Enter stores the whole name.
  field->setFocus();
  field->selectAll();
  // Inline completion fills in the rest of the known name and selects the completed part, so
  // further typing would replace it.
  QTest::keyClicks(field, "Ha");
  EXPECT_EQ(field->text(), "Haus Quolm") << "the completion shows";
  EXPECT_EQ(field->selectedText(), "us Quolm");
  // Enter stores the completed name shown, not just the typed "Ha". It adds no owner, as the name
  // is already known.
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(Home->Owners[0]->Name, "Haus Quolm");
  EXPECT_EQ(list->topLevelItem(0)->text(0), "Haus Quolm");
  EXPECT_EQ(Owners.size(), 2u);
  EXPECT_EQ(field->text(), "Haus Quolm");
}

// The lists take keys too: the one with the focus wears a frame.
TEST_F(KFEditFormTest, TheListThatHasTheFocusShowsAFrame) {
  for (const char* name : {"GFTradeCenterListView", "OwnerListView"}) {
    SCOPED_TRACE(name);
    auto* list = Find<QTreeWidget>(name);
    ASSERT_NE(list, nullptr);
    const QColor highlight = list->palette().color(QPalette::Active, QPalette::Highlight);
    const auto edge = [&] {
      // The pixel sits at the viewport's left edge, 2 pixels above its bottom, where the frame is
      // drawn.
      QWidget* viewport = list->viewport();
      return viewport->grab().toImage().pixelColor(0, viewport->height() - 2);
    };
    list->setFocus();
    EXPECT_EQ(edge(), highlight);
    // Moving the focus to the map takes the frame away from the list.
    Widget->KFMapEditorWidget()->setFocus();
    EXPECT_NE(edge(), highlight);
  }
  // The KF map editor, now holding the focus, wears one as well.
  const QImage map = Widget->KFMapEditorWidget()->grab().toImage();
  EXPECT_EQ(map.pixelColor(0, map.height() / 2),
            Widget->KFMapEditorWidget()->palette().color(QPalette::Active, QPalette::Highlight));
}

// ---- Notes, coordinates, neighbours ---------------------------------------------------

TEST_F(KFEditFormTest, NotesTypedStayWithTheirGF) {
  auto* memo = Find<QPlainTextEdit>("GFNotesMemo");
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->toPlainText(), "Stadt im Tal");
  memo->setFocus();
  memo->selectAll();
  QTest::keyClicks(memo, "Kastell");
  // Return splits the typed text, so the notes hold two lines.
  QTest::keyClick(memo, Qt::Key_Return);
  QTest::keyClicks(memo, "Turm");
  EXPECT_EQ(Home->Notes, (std::vector<std::string>{"Kastell", "Turm"}));

  TGF& other = Stygien.getElement(51, 26);
  // Switching to the other GF shows its empty notes and leaves them empty.
  Open(other);
  EXPECT_TRUE(memo->toPlainText().isEmpty());
  EXPECT_TRUE(other.Notes.empty());
  Open(*Home);
  // Back on home, the two stored lines are joined by a newline in the memo.
  EXPECT_EQ(memo->toPlainText(), "Kastell\nTurm");
}

TEST_F(KFEditFormTest, ATypedCoordinateOpensItsGFOnEnter) {
  auto* edit = Find<QLineEdit>("CoordEdit");
  ASSERT_NE(edit, nullptr);
  const auto type = [&](const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  };
  // The typed text is parsed the same way to find the GF the edit should open.
  const TKUVCoord target = Stygien.CoordFactory().CreateCoord("1A+0");
  const TIntegerPoint at = Stygien.CoordSystem().CoordToIndex(target);
  TGF& expected = Stygien.getElement(at.X, at.Y);

  // Unchanged: Enter does nothing.
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(&Form.KFMapEditor.GF(), Home);

  type("1A+0");
  EXPECT_EQ(&Form.KFMapEditor.GF(), &expected);
  // After opening, the edit shows the coordinate as the GF itself writes it.
  EXPECT_EQ(edit->text(), QString::fromStdString(expected.Coord.ParserText()));
  EXPECT_TRUE(Dialogs.Messages.empty());

  type("1A*7");
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  // rfind with a start of 0 checks that the message begins with this text.
  EXPECT_EQ(Dialogs.Messages[0].rfind("Das ist keine Gültige Koordinate\r\r", 0), 0u) << Dialogs.Messages[0];
  // An invalid coordinate keeps the current GF, keeps the typed text and keeps the focus in the
  // edit so it can be corrected.
  EXPECT_EQ(&Form.KFMapEditor.GF(), &expected);
  EXPECT_EQ(edit->text(), "1A*7");
  EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST_F(KFEditFormTest, ADirectionButtonStepsToTheNeighbourAndMovesItsWorldsView) {
  // Direction 1 is the E neighbour, which the "Est" button steps to.
  const TGF& neighbour = Stygien.getNeighbour(50, 26, 1);
  const TIntegerPoint at = Stygien.CoordSystem().CoordToIndex(neighbour.Coord);
  QTest::mouseClick(Find<QToolButton>("GFEstButton"), Qt::LeftButton);
  EXPECT_EQ(&Form.KFMapEditor.GF(), &neighbour);
  // The world map's view selects the neighbour's cell as well.
  EXPECT_EQ(StygienView.SelectedCell().X, at.X);
  EXPECT_EQ(StygienView.SelectedCell().Y, at.Y);
  EXPECT_EQ(Find<QLineEdit>("CoordEdit")->text(), QString::fromStdString(neighbour.Coord.ParserText()));
}

TEST_F(KFEditFormTest, StatisticsUseTheLocalesDecimalSeparator) {
  const QLocale before;
  for (const auto& [language, separator] : {std::pair{QLocale::German, ","}, std::pair{QLocale::English, "."}}) {
    QLocale::setDefault(QLocale(language));
    // A new widget is made for each default locale. Opening the GF fills the page with that
    // locale's separator.
    QtKFEditForm widget(Form);
    Open(*Home);
    EXPECT_EQ(Form.DecimalSeparator, separator);
    // All 48 KF of the uniform plains GF are land, so 48 of 48 shows as 100 percent with two
    // decimals.
    EXPECT_EQ(widget.findChild<QLabel*>("LandKFOutputLabel")->text(), QString("48 (100") + separator + "00%)");
  }
  // The default locale is restored so later tests keep the one they started with.
  QLocale::setDefault(before);
}

// ---- Keyboard -----------------------------------------------------------------------

TEST_F(KFEditFormTest, TabVisitsTheControlsInLayoutOrder) {
  std::vector<std::string> chain;
  // The tab chain lists every control in layout order, whether enabled or not.
  for (QWidget* widget : Widget->TabChain()) chain.push_back(widget->objectName().toStdString());
  EXPECT_EQ(chain, LayoutOrder());

  // With KF 18 selected, some controls are disabled or hidden. Tab skips those, so only enabled,
  // visible ones are expected.
  Open(*Home, 18);
  QStringList expected;
  for (const std::string& name : LayoutOrder()) {
    QWidget* widget = Find<QWidget>(name.c_str());
    if (widget && widget->isEnabled() && widget->isVisible()) expected << QString::fromStdString(name);
  }
  Find<QWidget>("CoordEdit")->setFocus();
  QStringList visited{FocusName()};
  // Tab is pressed once per expected control. After the last one the focus wraps, so the final
  // entry is CoordEdit again.
  for (int i = 1; i <= expected.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << FocusName();
  }
  EXPECT_EQ(visited.mid(0, expected.size()), expected);
  EXPECT_EQ(visited.last(), "CoordEdit") << "round and back to the start";
}

TEST_F(KFEditFormTest, AClickIntoTheMapSelectsAKFAndTakesTheFocus) {
  // The focus starts in the memo, so the focus check below shows the click moved it.
  Find<QWidget>("GFNotesMemo")->setFocus();
  QTest::mouseClick(Widget->KFMapEditorWidget(), Qt::LeftButton, {}, KFCentre(30));
  // The click selects KF 30 and updates the KF number label.
  EXPECT_EQ(Form.KFMapEditor.selectedCell(), 30);
  EXPECT_EQ(QApplication::focusWidget(), Widget->KFMapEditorWidget());
  EXPECT_EQ(Find<QLabel>("KFNumberOutputLabel")->text(), "30");
  // The keys go to the editor now: "4" makes the KF a mountain.
  QTest::keyClick(Widget->KFMapEditorWidget(), Qt::Key_4);
  EXPECT_EQ(Home->Kf(30).Terrain().TerrainType(), TMountain::Code);
  EXPECT_EQ(Find<QComboBox>("TerrainCombo")->currentText(), "Gebirge");
}

}  // namespace
