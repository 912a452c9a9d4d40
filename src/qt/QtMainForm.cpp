// The Qt face of the main window.
#include "qt/QtMainForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/Application.h"
#include "qt/QtApplication.h"
#include "qt/QtBattleOrderForm.h"
#include "qt/QtBinders.h"
#include "qt/QtCairoPaintBox.h"
#include "qt/QtDialogs.h"
#include "qt/QtGuard.h"
#include "qt/QtKFEditForm.h"
#include "qt/QtMapPageForm.h"
#include "qt/QtMapToolsForms.h"
#include "qt/QtProtPageForm.h"
#include "qt/QtReconForm.h"

// The GF editor page shows the application's single KF edit form, with the tab as its parent.
QWidget* CreateGFEditorPage(TApplication& app, QWidget* parent) { return new QtKFEditForm(*app.KFEditForm, parent); }

// The tab sheet is matched by the address of its state object, not by caption. Any sheet other
// than the three named ones gets an empty plain widget.
QWidget* CreateSecondaryPage(TApplication& app, const TLabelState& sheet, QWidget* parent) {
  const TMainForm& main = *app.MainForm;
  if (&sheet == &main.ProtTabSheet) return new QtProtPageForm(*app.ProtPageForm, parent);
  if (&sheet == &main.BattleOrderTabSheet) return new QtBattleOrderForm(*app.BattleOrderForm, parent);
  if (&sheet == &main.ReconTabSheet) return new QtReconForm(*app.ReconForm, parent);
  return new QWidget(parent);
}

// Each page of the page control gets a placeholder tab with a zero-margin vertical layout that
// EmbedPage fills later. Sheets maps each sheet's state to that widget.
QtMainForm::QtMainForm(TApplication& app, QWidget* parent) : QMainWindow(parent), Application(app) {
  TMainForm& main = *app.MainForm;
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(FromUtf8(TMainForm::Caption));
  setWindowIcon(KuvManagerIcon());
  setMinimumSize(TMainForm::MinWidth, TMainForm::MinHeight);

  Tabs = new QTabWidget(this);
  for (TLabelState* sheet : main.ModulesPageControl.Pages) {
    auto* widget = new QWidget(Tabs);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Tabs->addTab(widget, QString());
    Sheets[sheet] = widget;
  }
  // The tabs are added with empty captions first, and only then is the page control bound to them.
  BindPageControl(main.ModulesPageControl, Tabs);
  setCentralWidget(Tabs);
  BindMenuBar(main.MainMenu, menuBar());
  BindKeyboard();

  // These three windows are built up front as children of the main window, whether or not they are
  // ever shown.
  GoTo = new QtGoToDialog(main.GoToForm, this);
  Find = new QtFindPanel(main.FindForm, this);
  Report = new QtMergeReport(main.MergeReportForm, this);

  // The logic reaches this window only through these two hooks. The destructor clears both, so the
  // logic never calls into a destroyed window.
  main.OnEmbedPage = [this](TLabelState& sheet) { EmbedPage(sheet); };
  main.HostClose = [this] { close(); };

  // Centred at its smallest size, for when the user leaves the maximised state.
  resize(minimumSize());
  // Without a primary screen the position is left to the window system.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame(QPoint(), minimumSize());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  // Maximising last keeps the centred minimum as the normal geometry that the window returns to.
  setWindowState(Qt::WindowMaximized);
}

QtMainForm::~QtMainForm() {
  TMainForm& main = *Application.MainForm;
  main.OnEmbedPage = nullptr;
  main.HostClose = nullptr;
}

// Null for a sheet that is not one of the page control's pages.
QWidget* QtMainForm::TabSheet(const TLabelState& sheet) const {
  const auto it = Sheets.find(&sheet);
  return it == Sheets.end() ? nullptr : it->second;
}

// Searches the GF editor page's descendants for the paint box named "KFMapEditor". Null until that
// page is embedded, or if no child has that name.
QtCairoPaintBox* QtMainForm::KFMapEditorWidget() const {
  return GFEditorWidget ? GFEditorWidget->findChild<QtCairoPaintBox*>(QStringLiteral("KFMapEditor")) : nullptr;
}

void QtMainForm::BindKeyboard() {
  TMainForm& main = *Application.MainForm;
  // The page keys act wherever the focus is in the window.
  for (TActionState* state : {&main.NextPageAction, &main.PreviousPageAction}) {
    auto* action = new QAction(this);
    // With a window shortcut context, the two page keys work whichever child holds the focus.
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    BindAction(*state, action);
  }
  // F10 opens the menu bar at its first menu, as Alt and a menu's access key open that menu.
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
  // Opens the first top-level menu that is both visible and enabled. If there is none, the key
  // does nothing.
  connect(f10, &QShortcut::activated, this, [this] {
    for (QAction* menu : menuBar()->actions())
      if (menu->isVisible() && menu->isEnabled()) {
        menuBar()->setActiveAction(menu);
        return;
      }
  });
}

void QtMainForm::EmbedPage(TLabelState& sheet) {
  QWidget* tab = TabSheet(sheet);
  // A tab whose layout already holds a page is left alone, so each sheet is embedded at most once.
  // A sheet without a tab is ignored.
  if (!tab || !tab->layout()->isEmpty()) return;
  TMainForm& main = *Application.MainForm;
  QWidget* page = nullptr;
  if (&sheet == &main.MapTabSheet) {
    // The map and GF editor pages are also kept in fields for MapPage and KFMapEditorWidget.
    page = MapPageWidget = new QtMapPageForm(*Application.MapPageForm, tab);
  } else if (&sheet == &main.GFEditorTabSheet) {
    page = GFEditorWidget = CreateGFEditorPage(Application, tab);
  } else {
    page = CreateSecondaryPage(Application, sheet, tab);
  }
  tab->layout()->addWidget(page);
  // Shown now, not when the layout gets round to it: the logic may focus a control at once.
  page->show();
}

void QtMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The Shown flag makes FormShow run only on the first show, not when the window is shown again
  // later.
  if (Shown) return;
  Shown = true;
  Guarded([&] { Application.MainForm->FormShow(); });
}

void QtMainForm::closeEvent(QCloseEvent* event) {
  bool ends = false;
  // ends starts false, so the close is refused unless FormCloseQuery returns true.
  Guarded([&] { ends = Application.MainForm->FormCloseQuery(); });
  event->setAccepted(ends);
}
