// The protocol page in Qt widgets.
#include "qt/QtProtPageForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "pages/ProtPage.h"
#include "qt/QtCairoPaintBox.h"
#include "qt/QtPageWidgets.h"

namespace {

// A panel that shows its caption in the middle.
QLabel* CaptionPanel(TLabelState& state, QWidget* parent) {
  // The bound label serves as the panel itself: its styled frame gives the panel look, and the
  // text from its state sits in the middle.
  QLabel* panel = MakeLabel(state, parent);
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setAlignment(Qt::AlignCenter);
  return panel;
}

}  // namespace

QtProtPageForm::QtProtPageForm(TProtPageForm& form, QWidget* parent) : QWidget(parent), Page(form) {
  setObjectName(QStringLiteral("ProtPageForm"));
  setWindowTitle(QString::fromUtf8(TProtPageForm::FormCaption));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  Tabs = new QTabWidget(this);
  outer->addWidget(Tabs);

  // The tab sheets are made without a parent; addTab reparents them to the tab widget, which then
  // owns and deletes them.
  auto* stygien = new QWidget;
  auto* eldrien = new QWidget;
  Tabs->addTab(stygien, QString());
  Tabs->addTab(eldrien, QString());

  auto* row = new QHBoxLayout(stygien);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // Panel1 takes the row's stretch, while Panel2 keeps a fixed width at its right.
  QFrame* panel1 = MakePanel(form.Panel1, stygien);
  auto* left = new QVBoxLayout(panel1);
  left->setContentsMargins(0, 0, 0, 0);
  left->setSpacing(0);
  QFrame* panel3 = MakePanel(form.Panel3, panel1);
  auto* area = new QGridLayout(panel3);
  area->setContentsMargins(0, 0, 0, 0);
  area->setSpacing(0);
  // The caption panel fills cell (0,0), the vertical bar sits to its right and the horizontal bar
  // below it; cell (1,1) stays empty.
  area->addWidget(CaptionPanel(form.Panel5, panel3), 0, 0);
  auto* vertical = new QScrollBar(Qt::Vertical, panel3);
  vertical->setObjectName(QStringLiteral("ScrollBar2"));
  BindScrollBar(form.ScrollBar2, vertical);
  area->addWidget(vertical, 0, 1);
  auto* horizontal = new QScrollBar(Qt::Horizontal, panel3);
  horizontal->setObjectName(QStringLiteral("ScrollBar1"));
  BindScrollBar(form.ScrollBar1, horizontal);
  area->addWidget(horizontal, 1, 0);
  // With stretch 1, the drawing area takes all the height that the fixed-height list below it
  // leaves.
  left->addWidget(panel3, 1);
  auto* list = new QTreeWidget(panel1);
  BindListView(form.ListView1, list);
  // The columns keep their widths.
  list->header()->setStretchLastSection(false);
  list->setFixedHeight(TProtPageForm::ListView1Height);
  left->addWidget(list);
  row->addWidget(panel1, 1);
  QLabel* panel2 = CaptionPanel(form.Panel2, stygien);
  panel2->setFixedWidth(TProtPageForm::Panel2Width);
  row->addWidget(panel2);

  // Bound last: the binding names the tab sheets and shows the active one.
  BindPageControl(form.ProtPageControl, Tabs);
}

// The base handler runs first, then the page's Show; this happens on every show of the widget, not
// only the first.
void QtProtPageForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Page.Show();
}
