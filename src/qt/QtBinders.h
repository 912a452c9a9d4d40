// Binders from control states to Qt widgets. Each gives the widget the state's name,
// mirrors every change of the state into the widget (with the widget's signals
// blocked, so that nothing the program sets looks like a user's action) and turns the
// user's actions into the state's user calls (Click, Select, UserSetText, ...), inside
// the guard. A state that dies before its widget is let go of.
#pragma once

#include <QColor>
#include <QIcon>
#include <QString>
#include <functional>
#include <optional>

#include "controls/ControlStates.h"

class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QWidget;

// Name, enabled, visible (only when bound with mirrorVisible), hint and colour.
void BindControl(TControlState& state, QWidget* widget, bool mirrorVisible = false);

void BindLabel(TLabelState& state, QLabel* label);
// A push or tool button: its caption, and a click as the state's Click.
void BindButton(TButtonState& state, QAbstractButton* button);
// A top-level window (a dialog or panel): title from the caption; shown, raised and
// activated while the state is visible, hidden otherwise. Closing it is the form's
// business (its close event or reject runs the logic).
void BindWindow(TLabelState& state, QWidget* window);
void BindGroupBox(TGroupBoxState& state, QGroupBox* box);
void BindCheckBox(TCheckBoxState& state, QCheckBox* box);
// A Grayed radio button shows unchecked.
void BindRadioButton(TRadioButtonState& state, QRadioButton* button);
void BindEdit(TEditState& state, QLineEdit* edit);
// Every change of the text reaches OnChange; leaving the field is the end of editing.
void BindMemo(TMemoState& state, QPlainTextEdit* memo);

// How a combo item looks besides its caption.
struct TComboItemLook {
  QIcon Icon;
  std::optional<QColor> Background;
};
using TComboDecorator = std::function<TComboItemLook(int index)>;
// Read-only combos pick items (Select); editable ones also take typed text, and
// choosing an item from the list of an editable combo sets the text and ends editing.
void BindCombo(TComboState& state, QComboBox* combo, TComboDecorator decorate = {});

// Columns, rows (caption and sub-items) and the selected row.
void BindListView(TListViewState& state, QTreeWidget* list);
void BindPageControl(TPageControlState& state, QTabWidget* tabs);
// Fills the group box with one radio button per item, in the state's columns.
void BindRadioGroup(TRadioGroupState& state, QGroupBox* box);

// Icons for menu items with an ImageIndex.
using TMenuIconProvider = std::function<QIcon(const TMenuItemState& item)>;
// Builds the items of `menu` (recursively) into a QMenu; OnPopup runs as it opens.
void BindMenu(TMenuItemState& menu, QMenu* qmenu, TMenuIconProvider icons = {});
// The top-level menus of a menu bar; a menu put in or taken out shows at once.
void BindMenuBar(TMenuItemState& mainMenu, QMenuBar* bar, TMenuIconProvider icons = {});
// One item (a submenu for items with Items) as an action.
QAction* CreateMenuAction(TMenuItemState& item, QWidget* owner, TMenuIconProvider icons = {});
void BindAction(TActionState& state, QAction* action);

// A menu item's caption as a Qt action's text: its access key marked with '&', a '&'
// of the caption doubled.
QString MenuText(const TMenuItemState& item);

// The colour a control is painted in for EControlColor::InactiveCaptionText.
QColor InactiveCaptionTextColor();
