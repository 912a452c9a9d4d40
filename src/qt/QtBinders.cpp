// Binders from control states to Qt widgets.
#include "qt/QtBinders.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <optional>

#include "qt/QtDialogs.h"
#include "qt/QtGuard.h"

namespace {

// Runs a user's action on the state, if the state still exists, inside the guard.
template <class S, class F>
void Forward(const std::weak_ptr<const void>& life, S& state, F&& action) {
  const auto alive = life.lock();
  if (!alive) return;
  Guarded([&] { action(state); });
}

void ApplyColor(QWidget* widget, EControlColor color) {
  static const char* saved = "kuvDefaultPalette";
  if (color == EControlColor::Default) {
    const QVariant original = widget->property(saved);
    if (original.isValid()) widget->setPalette(original.value<QPalette>());
    return;
  }
  if (!widget->property(saved).isValid()) widget->setProperty(saved, QVariant::fromValue(widget->palette()));
  QPalette palette = widget->property(saved).value<QPalette>();
  palette.setColor(QPalette::Base, InactiveCaptionTextColor());
  palette.setColor(QPalette::Button, InactiveCaptionTextColor());
  widget->setPalette(palette);
}

// Mirrors `state` into `widget` now and on every change; `specific` mirrors what the
// kind of control adds. Returns the mirror so that user actions can run it again.
template <class S, class W, class M>
std::function<void()> Attach(S& state, W* widget, M specific, bool mirrorVisible = false) {
  if (!state.Name().empty()) widget->setObjectName(QString::fromStdString(state.Name()));
  QPointer<W> guard(widget);
  auto mirror = [&state, guard, specific, mirrorVisible] {
    if (!guard) return;
    const QSignalBlocker blocker(guard.data());
    guard->setEnabled(state.Enabled());
    if (mirrorVisible) guard->setVisible(state.Visible());
    guard->setToolTip(FromUtf8(state.Hint()));
    ApplyColor(guard.data(), state.Color());
    specific(state, guard.data());
  };
  state.OnStateChanged = [mirror](TControlState&) { mirror(); };
  state.OnFocusRequest = [guard](TControlState&) {
    if (guard) guard->setFocus(Qt::OtherFocusReason);
  };
  mirror();
  std::weak_ptr<const void> life = state.Lifetime();
  QObject::connect(widget, &QObject::destroyed, [life, &state] {
    if (!life.lock()) return;
    state.OnStateChanged = nullptr;
    state.OnFocusRequest = nullptr;
  });
  return mirror;
}

// Calls a function on a widget's events; lives as long as the widget.
class TEventHook : public QObject {
 public:
  TEventHook(QObject* target, std::function<void(QEvent*)> hook) : QObject(target), Hook(std::move(hook)) {
    target->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    Hook(event);
    return false;
  }

 private:
  std::function<void(QEvent*)> Hook;
};

// A memo's text as lines and back. No text is no line at all, as an empty memo holds
// none. The bytes pass unchanged: a CR in a line is the state's to show.
std::vector<std::string> SplitLines(const QString& text) {
  std::vector<std::string> lines;
  if (text.isEmpty()) return lines;
  for (const QString& line : text.split('\n')) lines.push_back(line.toStdString());
  return lines;
}

QString JoinLines(const std::vector<std::string>& lines) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& line : lines) list << QString::fromStdString(line);
  return list.join('\n');
}

}  // namespace

QColor InactiveCaptionTextColor() { return QColor(212, 208, 200); }

QString MenuText(const TMenuItemState& item) {
  const std::string& caption = item.Caption();
  std::string text;
  text.reserve(caption.size() + 4);
  for (size_t i = 0; i < caption.size(); ++i) {
    if (static_cast<int>(i) == item.AccessKeyIndex) text += '&';
    // A '&' of the caption is a character, not a mark.
    if (caption[i] == '&') text += '&';
    text += caption[i];
  }
  return FromUtf8(text);
}

void BindControl(TControlState& state, QWidget* widget, bool mirrorVisible) {
  Attach(state, widget, [](TControlState&, QWidget*) {}, mirrorVisible);
}

void BindLabel(TLabelState& state, QLabel* label) {
  Attach(state, label, [](TLabelState& s, QLabel* l) { l->setText(FromUtf8(s.Caption())); });
}

void BindButton(TButtonState& state, QAbstractButton* button) {
  Attach(
      state, button, [](TButtonState& s, QAbstractButton* b) { b->setText(FromUtf8(s.Caption())); }, true);
  const auto life = state.Lifetime();
  QObject::connect(button, &QAbstractButton::clicked, button,
                   [life, &state] { Forward(life, state, [](TButtonState& s) { s.Click(); }); });
}

void BindWindow(TLabelState& state, QWidget* window) {
  Attach(state, window, [](TLabelState& s, QWidget* w) {
    w->setWindowTitle(FromUtf8(s.Caption()));
    if (s.Visible()) {
      w->show();
      w->raise();
      w->activateWindow();
    } else {
      // The keyboard goes back to the window below, also where no window manager hands it on.
      const bool active = w->isActiveWindow();
      w->hide();
      if (active && w->parentWidget()) w->parentWidget()->window()->activateWindow();
    }
  });
}

void BindGroupBox(TGroupBoxState& state, QGroupBox* box) {
  Attach(state, box, [](TGroupBoxState& s, QGroupBox* b) { b->setTitle(FromUtf8(s.Caption())); });
}

void BindCheckBox(TCheckBoxState& state, QCheckBox* box) {
  const auto mirror = Attach(state, box, [](TCheckBoxState& s, QCheckBox* b) {
    b->setText(FromUtf8(s.Caption()));
    b->setTristate(s.State() == ECheckState::Grayed);
    b->setCheckState(s.State() == ECheckState::Grayed  ? Qt::PartiallyChecked
                     : s.State() == ECheckState::Checked ? Qt::Checked
                                                         : Qt::Unchecked);
  });
  const auto life = state.Lifetime();
  QObject::connect(box, &QCheckBox::clicked, box, [life, &state, mirror] {
    Forward(life, state, [](TCheckBoxState& s) { s.Click(); });
    if (life.lock()) mirror();
  });
}

void BindRadioButton(TRadioButtonState& state, QRadioButton* button) {
  button->setAutoExclusive(false);
  const auto mirror = Attach(state, button, [](TRadioButtonState& s, QRadioButton* b) {
    b->setText(FromUtf8(s.Caption()));
    b->setChecked(s.State() == ECheckState::Checked);
  });
  const auto life = state.Lifetime();
  auto pressed = std::make_shared<bool>(false);
  new TEventHook(button, [life, &state, pressed](QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) return;
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return;
    *pressed = true;
    Forward(life, state, [](TRadioButtonState& s) { s.MouseDown(); });
  });
  QObject::connect(button, &QRadioButton::clicked, button, [life, &state, mirror, pressed] {
    // From the keyboard there was no mouse-down: a button that acts on mouse-down acts now.
    if (!*pressed) Forward(life, state, [](TRadioButtonState& s) {
        if (s.OnMouseDown && !s.OnClick) s.MouseDown();
      });
    *pressed = false;
    Forward(life, state, [](TRadioButtonState& s) { s.Click(); });
    if (life.lock()) mirror();
  });
}

void BindEdit(TEditState& state, QLineEdit* edit) {
  if (state.NumbersOnly)
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  Attach(state, edit, [](TEditState& s, QLineEdit* e) {
    const QString text = FromUtf8(s.Text());
    if (e->text() != text) e->setText(text);
  });
  const auto life = state.Lifetime();
  QObject::connect(edit, &QLineEdit::textEdited, edit, [life, &state](const QString& text) {
    Forward(life, state, [&](TEditState& s) { s.UserSetText(ToUtf8(text)); });
  });
  QObject::connect(edit, &QLineEdit::editingFinished, edit,
                   [life, &state] { Forward(life, state, [](TEditState& s) { s.EditingDone(); }); });
}

void BindMemo(TMemoState& state, QPlainTextEdit* memo) {
  // The text the widget was last given or the user left in it, in the state's terms:
  // the widget is set again only when the state's shown lines differ from it, and a
  // mirror during the user's typing leaves the cursor where it is.
  auto given = std::make_shared<QString>();
  Attach(state, memo, [given](TMemoState& s, QPlainTextEdit* m) {
    QString text = JoinLines(s.ShownLines());
    if (text == *given) return;
    m->setPlainText(text);
    *given = std::move(text);
    s.WidgetShows(SplitLines(m->toPlainText()));
  });
  const auto life = state.Lifetime();
  QPointer<QPlainTextEdit> guard(memo);
  QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [life, &state, guard, given] {
    if (!guard || !life.lock()) return;
    std::vector<std::string> lines = SplitLines(guard->toPlainText());
    *given = JoinLines(lines);
    Forward(life, state, [&](TMemoState& s) { s.UserSetLines(std::move(lines)); });
  });
  new TEventHook(memo, [life, &state](QEvent* event) {
    if (event->type() == QEvent::FocusOut) Forward(life, state, [](TMemoState& s) { s.EditingDone(); });
  });
}

namespace {

// The order in which a combo shows its items: the state's, or sorted by caption. Each
// caption is converted and given its collation key once, so a long list sorts quickly.
std::vector<int> DisplayOrder(const TComboState& s, const QStringList& captions) {
  std::vector<int> order(s.Items().size());
  std::iota(order.begin(), order.end(), 0);
  if (s.Sorted) {
    const QCollator collator;
    std::vector<QCollatorSortKey> keys;
    keys.reserve(order.size());
    for (const QString& caption : captions) keys.push_back(collator.sortKey(caption));
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
  }
  return order;
}

// Puts the items into the combo in display order, in one insertion, unless it shows
// them so already.
void MirrorItems(const TComboState& s, QComboBox* c, const TComboDecorator& decorate, std::vector<int>& order) {
  QStringList captions;
  captions.reserve(static_cast<qsizetype>(s.Items().size()));
  for (const std::string& item : s.Items()) captions << FromUtf8(item);
  std::vector<int> wanted = DisplayOrder(s, captions);
  bool same = wanted == order && c->count() == static_cast<int>(wanted.size());
  for (int i = 0; same && i < c->count(); ++i) same = c->itemText(i) == captions[wanted[size_t(i)]];
  if (same) return;
  order = std::move(wanted);
  c->clear();
  auto* model = qobject_cast<QStandardItemModel*>(c->model());
  if (!model) {
    for (const int index : order) c->addItem(captions[index], index);
  } else {
    QList<QStandardItem*> items;
    items.reserve(static_cast<qsizetype>(order.size()));
    for (const int index : order) {
      auto* item = new QStandardItem(captions[index]);
      item->setData(index, Qt::UserRole);
      items.append(item);
    }
    model->invisibleRootItem()->appendRows(items);
  }
  if (!decorate) return;
  for (int row = 0; row < c->count(); ++row) {
    const TComboItemLook look = decorate(order[size_t(row)]);
    if (!look.Icon.isNull()) c->setItemIcon(row, look.Icon);
    if (look.Background) c->setItemData(row, *look.Background, Qt::BackgroundRole);
  }
}

}  // namespace

void BindCombo(TComboState& state, QComboBox* combo, TComboDecorator decorate) {
  combo->setEditable(state.Editable);
  combo->setInsertPolicy(QComboBox::NoInsert);
  if (decorate) combo->setIconSize(QSize(16, 16));
  // order[row] is the state's index of the item in that row, as its item data says too.
  auto order = std::make_shared<std::vector<int>>();
  auto mirrored = std::make_shared<std::optional<uint64_t>>();
  Attach(state, combo, [decorate, order, mirrored](TComboState& s, QComboBox* c) {
    // The items are walked only when they changed, not for every letter typed.
    if (*mirrored != s.ItemsVersion()) {
      *mirrored = s.ItemsVersion();
      MirrorItems(s, c, decorate, *order);
    }
    c->setMaxVisibleItems(s.DropDownCount);
    const auto row = std::find(order->begin(), order->end(), s.ItemIndex());
    c->setCurrentIndex(s.ItemIndex() >= 0 && row != order->end() ? static_cast<int>(row - order->begin()) : -1);
    if (s.Editable && c->lineEdit()) {
      const QString text = FromUtf8(s.Text());
      if (c->lineEdit()->text() != text) c->lineEdit()->setText(text);
    }
  });
  const auto life = state.Lifetime();
  QPointer<QComboBox> guard(combo);
  QObject::connect(combo, qOverload<int>(&QComboBox::activated), combo, [life, &state, guard](int row) {
    if (!guard) return;
    const int index = guard->itemData(row).toInt();
    if (state.Editable) {
      const QString text = guard->itemText(row);
      Forward(life, state, [&](TComboState& s) {
        s.SetItemIndex(index);
        s.UserSetText(ToUtf8(text));
        s.EditingDone();
      });
    } else {
      Forward(life, state, [&](TComboState& s) { s.Select(index); });
    }
  });
  if (state.Editable && combo->lineEdit()) {
    QLineEdit* edit = combo->lineEdit();
    // Completed only to a name as it is written: what the field shows is what it stores.
    if (QCompleter* completer = combo->completer()) completer->setCaseSensitivity(Qt::CaseSensitive);
    QObject::connect(edit, &QLineEdit::textEdited, combo, [life, &state](const QString& text) {
      Forward(life, state, [&](TComboState& s) { s.UserSetText(ToUtf8(text)); });
    });
    // Ending the edit takes the text as the field shows it, with an inline completion
    // that no keystroke typed.
    QPointer<QLineEdit> field(edit);
    const auto done = [life, &state, field] {
      Forward(life, state, [&](TComboState& s) {
        if (field && ToUtf8(field->text()) != s.Text()) s.UserSetText(ToUtf8(field->text()));
        s.EditingDone();
      });
    };
    QObject::connect(edit, &QLineEdit::returnPressed, combo, done);
    // Leaving the field ends editing, but not when the focus goes to the combo's own
    // list. The combo holds the focus for its edit, so the combo hears of it.
    new TEventHook(combo, [guard, done](QEvent* event) {
      if (event->type() != QEvent::FocusOut || !guard || guard->view()->isVisible()) return;
      done();
    });
  }
}

namespace {

void SetRowTexts(QTreeWidgetItem* item, const TListRow& row) {
  const QString caption = FromUtf8(row.Caption);
  if (item->text(0) != caption) item->setText(0, caption);
  for (size_t c = 0; c < row.SubItems.size(); ++c) {
    const QString text = FromUtf8(row.SubItems[c]);
    if (item->text(static_cast<int>(c + 1)) != text) item->setText(static_cast<int>(c + 1), text);
  }
}

// Brings the items in line with the rows, in time proportional to the rows: many rows
// gone are cleared at once, rows added come in one insertion, and only texts that
// differ are set.
void MirrorRows(const TListViewState& s, QTreeWidget* l) {
  const int want = s.RowCount();
  if (want < l->topLevelItemCount()) {
    if (want == 0 || l->topLevelItemCount() - want > 16)
      l->clear();
    else
      while (l->topLevelItemCount() > want) delete l->takeTopLevelItem(l->topLevelItemCount() - 1);
  }
  const int have = l->topLevelItemCount();
  for (int i = 0; i < have; ++i) SetRowTexts(l->topLevelItem(i), s.Rows()[size_t(i)]);
  if (want > have) {
    QList<QTreeWidgetItem*> items;
    items.reserve(want - have);
    for (int i = have; i < want; ++i) {
      auto* item = new QTreeWidgetItem;
      SetRowTexts(item, s.Rows()[size_t(i)]);
      items.append(item);
    }
    l->addTopLevelItems(items);
  }
}

}  // namespace

void BindListView(TListViewState& state, QTreeWidget* list) {
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setAllColumnsShowFocus(true);
  QStringList headers;
  for (const TListColumn& column : state.Columns) headers << FromUtf8(column.Caption);
  list->setColumnCount(std::max<int>(1, static_cast<int>(headers.size())));
  list->setHeaderLabels(headers);
  for (size_t i = 0; i < state.Columns.size(); ++i)
    if (state.Columns[i].Width > 0) list->setColumnWidth(static_cast<int>(i), state.Columns[i].Width);
  // The rows are walked only when they changed, not for a new selection alone.
  auto mirrored = std::make_shared<std::optional<uint64_t>>();
  Attach(state, list, [mirrored](TListViewState& s, QTreeWidget* l) {
    if (*mirrored != s.RowsVersion()) {
      *mirrored = s.RowsVersion();
      MirrorRows(s, l);
    }
    if (s.Selected() >= 0) {
      l->setCurrentItem(l->topLevelItem(s.Selected()));
    } else {
      l->clearSelection();
      l->setCurrentItem(nullptr);
    }
    l->viewport()->update();
  });
  const auto life = state.Lifetime();
  QPointer<QTreeWidget> guard(list);
  QObject::connect(list, &QTreeWidget::itemSelectionChanged, list, [life, &state, guard] {
    if (!guard) return;
    const QList<QTreeWidgetItem*> selected = guard->selectedItems();
    const int index = selected.isEmpty() ? -1 : guard->indexOfTopLevelItem(selected.first());
    Forward(life, state, [&](TListViewState& s) { s.Select(index); });
  });
}

void BindPageControl(TPageControlState& state, QTabWidget* tabs) {
  QPointer<QTabWidget> guard(tabs);
  const auto mirror = Attach(state, tabs, [](TPageControlState& s, QTabWidget* t) {
    for (size_t i = 0; i < s.Pages.size() && static_cast<int>(i) < t->count(); ++i) {
      const TLabelState& sheet = *s.Pages[i];
      t->setTabText(static_cast<int>(i), FromUtf8(sheet.Caption()));
      t->setTabVisible(static_cast<int>(i), sheet.Visible());
      if (!sheet.Name().empty()) t->widget(static_cast<int>(i))->setObjectName(QString::fromStdString(sheet.Name()));
    }
    if (s.ActivePageIndex() >= 0) t->setCurrentIndex(s.ActivePageIndex());
  });
  for (TLabelState* sheet : state.Pages) sheet->OnStateChanged = [mirror](TControlState&) { mirror(); };
  const auto life = state.Lifetime();
  QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [life, &state, mirror](int index) {
    Forward(life, state, [&](TPageControlState& s) { s.UserSelect(index); });
    // A switch the state refused goes back.
    if (life.lock()) mirror();
  });
}

void BindRadioGroup(TRadioGroupState& state, QGroupBox* box) {
  auto* grid = new QGridLayout(box);
  auto* group = new QButtonGroup(box);
  group->setExclusive(true);
  const int columns = std::max(1, state.Columns);
  for (size_t i = 0; i < state.Items.size(); ++i) {
    auto* button = new QRadioButton(FromUtf8(state.Items[i]), box);
    group->addButton(button, static_cast<int>(i));
    grid->addWidget(button, static_cast<int>(i) / columns, static_cast<int>(i) % columns);
  }
  QPointer<QButtonGroup> buttons(group);
  const auto mirror = Attach(state, box, [buttons](TRadioGroupState& s, QGroupBox* b) {
    b->setTitle(FromUtf8(s.Caption()));
    if (!buttons) return;
    const QSignalBlocker blocker(buttons.data());
    if (QAbstractButton* checked = buttons->button(s.ItemIndex())) {
      checked->setChecked(true);
    } else if (QAbstractButton* current = buttons->checkedButton()) {
      buttons->setExclusive(false);
      current->setChecked(false);
      buttons->setExclusive(true);
    }
  });
  const auto life = state.Lifetime();
  QObject::connect(group, &QButtonGroup::idClicked, box, [life, &state, mirror](int id) {
    Forward(life, state, [&](TRadioGroupState& s) { s.Select(id); });
    if (life.lock()) mirror();
  });
}

namespace {

QList<QKeySequence> KeySequences(const std::string& shortCut, const std::vector<std::string>& alternates) {
  QList<QKeySequence> keys;
  if (!shortCut.empty()) keys << QKeySequence(QString::fromStdString(shortCut), QKeySequence::PortableText);
  for (const std::string& key : alternates)
    keys << QKeySequence(QString::fromStdString(key), QKeySequence::PortableText);
  return keys;
}

// An empty picture as large as a menu's icons: the item keeps the room of a mark
// without showing a box that never ticks.
QIcon MarkRoomIcon() {
  static const QIcon icon = [] {
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    return QIcon(blank);
  }();
  return icon;
}

void MirrorMenuItem(TMenuItemState& s, QAction* a) {
  // A separator's "-" is no text: styles that title separators would show it.
  a->setText(s.IsSeparator() ? QString() : MenuText(s));
  a->setSeparator(s.IsSeparator());
  a->setEnabled(s.Enabled());
  a->setVisible(s.Visible());
  a->setToolTip(FromUtf8(s.Hint()));
  const bool checkable = s.AutoCheck || s.RadioItem || s.Checked();
  a->setCheckable(checkable);
  // An item of an exclusive group is checked where the group hears of it (below).
  if (!a->actionGroup()) a->setChecked(s.Checked());
  if (s.ShowCheckRoom && !checkable && s.ImageIndex < 0) a->setIcon(MarkRoomIcon());
  a->setShortcuts(KeySequences(s.ShortCut, s.AlternateShortCuts));
}

// The actions made for a menu's items, kept so that an item taken out and put back
// in shows its own action again.
using TActionCache = std::map<TMenuItemState*, QPointer<QAction>>;

// Lays out the actions of a menu in the order of its items; its radio items form one
// exclusive group.
void FillMenu(TMenuItemState& menu, QWidget* target, const TMenuIconProvider& icons, TActionCache& cache) {
  for (QAction* action : target->actions()) target->removeAction(action);
  const QString groupName = QStringLiteral("RadioItems");
  auto* group = target->findChild<QActionGroup*>(groupName, Qt::FindDirectChildrenOnly);
  for (TMenuItemState* item : menu.Items) {
    QPointer<QAction>& action = cache[item];
    if (!action) action = CreateMenuAction(*item, target, icons);
    target->addAction(action);
    if (!item->RadioItem) continue;
    if (!group) {
      group = new QActionGroup(target);
      group->setObjectName(groupName);
      group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    }
    group->addAction(action);
  }
}

}  // namespace

QAction* CreateMenuAction(TMenuItemState& item, QWidget* owner, TMenuIconProvider icons) {
  QAction* action = nullptr;
  if (!item.Items.empty() || item.OnPopup) {
    auto* sub = new QMenu(MenuText(item), owner);
    BindMenu(item, sub, icons);
    action = sub->menuAction();
  } else {
    action = new QAction(owner);
    const auto life = item.Lifetime();
    QPointer<QAction> guard(action);
    const auto mirror = [&item, guard, icons] {
      if (!guard) return;
      {
        const QSignalBlocker blocker(guard.data());
        MirrorMenuItem(item, guard.data());
        if (icons && item.ImageIndex >= 0) guard->setIcon(icons(item));
      }
      // The group follows the check marks through the action's signals; a check mark
      // set here triggers nothing.
      if (guard->actionGroup()) guard->setChecked(item.Checked());
    };
    item.OnStateChanged = [mirror](TControlState&) { mirror(); };
    mirror();
    QObject::connect(action, &QAction::triggered, action, [life, &item, mirror] {
      Forward(life, item, [](TMenuItemState& s) { s.Click(); });
      if (life.lock()) mirror();
    });
    QObject::connect(action, &QObject::destroyed, [life, &item] {
      if (life.lock()) item.OnStateChanged = nullptr;
    });
  }
  if (!item.Name().empty()) action->setObjectName(QString::fromStdString(item.Name()));
  return action;
}

void BindMenu(TMenuItemState& menu, QMenu* qmenu, TMenuIconProvider icons) {
  if (!menu.Name().empty()) qmenu->setObjectName(QString::fromStdString(menu.Name()));
  QPointer<QMenu> guard(qmenu);
  auto built = std::make_shared<std::vector<TMenuItemState*>>();
  auto cache = std::make_shared<TActionCache>();
  const auto mirror = [&menu, guard, icons, built, cache] {
    if (!guard) return;
    if (*built != menu.Items) {
      *built = menu.Items;
      FillMenu(menu, guard.data(), icons, *cache);
    }
    QAction* self = guard->menuAction();
    self->setText(MenuText(menu));
    self->setEnabled(menu.Enabled());
    self->setVisible(menu.Visible());
    if (icons && menu.ImageIndex >= 0) self->setIcon(icons(menu));
  };
  menu.OnStateChanged = [mirror](TControlState&) { mirror(); };
  mirror();
  const auto life = menu.Lifetime();
  QObject::connect(qmenu, &QMenu::aboutToShow, qmenu,
                   [life, &menu] { Forward(life, menu, [](TMenuItemState& s) { s.Popup(); }); });
  QObject::connect(qmenu, &QObject::destroyed, [life, &menu] {
    if (life.lock()) menu.OnStateChanged = nullptr;
  });
}

void BindMenuBar(TMenuItemState& mainMenu, QMenuBar* bar, TMenuIconProvider icons) {
  if (!mainMenu.Name().empty()) bar->setObjectName(QString::fromStdString(mainMenu.Name()));
  QPointer<QMenuBar> guard(bar);
  auto built = std::make_shared<std::vector<TMenuItemState*>>();
  auto cache = std::make_shared<TActionCache>();
  const auto mirror = [&mainMenu, guard, icons, built, cache] {
    if (!guard || *built == mainMenu.Items) return;
    *built = mainMenu.Items;
    FillMenu(mainMenu, guard.data(), icons, *cache);
  };
  mainMenu.OnStateChanged = [mirror](TControlState&) { mirror(); };
  mirror();
  const auto life = mainMenu.Lifetime();
  QObject::connect(bar, &QObject::destroyed, [life, &mainMenu] {
    if (life.lock()) mainMenu.OnStateChanged = nullptr;
  });
}

void BindAction(TActionState& state, QAction* action) {
  if (!state.Name().empty()) action->setObjectName(QString::fromStdString(state.Name()));
  QPointer<QAction> guard(action);
  const auto mirror = [&state, guard] {
    if (!guard) return;
    guard->setText(FromUtf8(state.Caption()));
    guard->setShortcuts(KeySequences(state.ShortCut, state.AlternateShortCuts));
    guard->setEnabled(state.Usable());
  };
  state.OnStateChanged = [mirror](TControlState&) { mirror(); };
  mirror();
  const auto life = state.Lifetime();
  QObject::connect(action, &QAction::triggered, action,
                   [life, &state] { Forward(life, state, [](TActionState& s) { s.Execute(); }); });
  QObject::connect(action, &QObject::destroyed, [life, &state] {
    if (life.lock()) state.OnStateChanged = nullptr;
  });
}
