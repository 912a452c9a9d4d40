// The Qt face of the map page.
#include "qt/QtMapPageForm.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/MapPage.h"
#include "qt/QtBinders.h"
#include "qt/QtCairoPaintBox.h"
#include "qt/QtGuard.h"

// Builds a zero-margin column: vertical tabs with one scrolled map per world, then the status bar.
// A timer and an application-wide event filter keep the drawing ahead informed.
QtMapPageForm::QtMapPageForm(TMapPageForm& form, QWidget* parent) : QWidget(parent), Page(form) {
  setObjectName(QStringLiteral("MapPageForm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  Tabs = new QTabWidget(this);
  // West puts the tabs down the left side. Document mode drops the tab frame around the maps.
  Tabs->setTabPosition(QTabWidget::West);
  Tabs->setDocumentMode(true);
  // In page-index order: Eldrien, then Stygien.
  Eldrien = AddMapView(new QtScrolledPaintBox(*form.EldrienMapEditor, form.EldrienMapEditor->HorzScrollBar,
                                              form.EldrienMapEditor->VertScrollBar));
  Stygien = AddMapView(new QtScrolledPaintBox(*form.StygienMapEditor, form.StygienMapEditor->HorzScrollBar,
                                              form.StygienMapEditor->VertScrollBar));
  // The object names let the two paint boxes be found by name with findChild.
  Eldrien->PaintBox()->setObjectName(QStringLiteral("EldrienMapEditor"));
  Stygien->PaintBox()->setObjectName(QStringLiteral("StygienMapEditor"));
  BindPageControl(form.GFMapPageControl, Tabs);
  layout->addWidget(Tabs, 1);

  Popup = new QMenu(this);
  BindMenu(form.GFMapPopupMenu, Popup);
  // Both maps share the one popup menu, opened at the clicked point mapped to screen coordinates.
  for (QtScrolledPaintBox* view : {Eldrien, Stygien}) {
    QtCairoPaintBox* box = view->PaintBox();
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QWidget::customContextMenuRequested, this,
            [this, box](const QPoint& pos) { Popup->popup(box->mapToGlobal(pos)); });
  }

  auto* bar = new QStatusBar(this);
  bar->setSizeGripEnabled(false);
  Status = new QLabel(bar);
  Status->setTextInteractionFlags(Qt::NoTextInteraction);
  // Stretch 1 lets the label take the whole width of the bar.
  bar->addWidget(Status, 1);
  BindLabel(form.StatusBar, Status);
  layout->addWidget(bar);

  AheadTimer = new QTimer(this);
  // Every 100 ms the drawing ahead gets a tick, through Guarded. The timer runs for the widget's
  // whole life.
  AheadTimer->setInterval(100);
  connect(AheadTimer, &QTimer::timeout, this, [this] { Guarded([&] { Page.DrawAhead.Tick(); }); });
  AheadTimer->start();
  // Installed on the application, the filter sees events sent to every object of the program, not
  // just this page.
  qApp->installEventFilter(this);
}

bool QtMapPageForm::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    // Each listed mouse, wheel, key or touch event counts as input. All other event types pass
    // unnoticed.
    case QEvent::TouchUpdate: Page.DrawAhead.Input(); break;
    default: break;
  }
  // The base result is returned, so the filter only watches and never swallows an event.
  return QWidget::eventFilter(watched, event);
}

QtScrolledPaintBox* QtMapPageForm::AddMapView(QtScrolledPaintBox* view) {
  // The tab's caption and name come from the page control's state.
  Tabs->addTab(view, QString());
  return view;
}

// Both views are created in the constructor, so these accessors never return null.
QtCairoPaintBox* QtMapPageForm::StygienMapEditorWidget() const { return Stygien->PaintBox(); }

QtCairoPaintBox* QtMapPageForm::EldrienMapEditorWidget() const { return Eldrien->PaintBox(); }
