// The Qt face of the battle order page: the header and three block panels in a
// vertically scrolling area.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

class TBattleOrderForm;
class QFrame;
class QScrollArea;
class QtBattleOrderEditorForm;

class QtBattleOrderForm : public QWidget {
  Q_OBJECT

 public:
  // The page must outlive the widget.
  explicit QtBattleOrderForm(TBattleOrderForm& form, QWidget* parent = nullptr);
  ~QtBattleOrderForm() override;

  TBattleOrderForm& Form() const { return Page; }
  QScrollArea* ScrollArea() const { return Scroll; }
  // The widget of block n (1..3), null while the page has none.
  QtBattleOrderEditorForm* OrderEditorWidget(int n) const;

 protected:
  // Showing the widget shows the page, which builds its blocks the first time.
  void showEvent(QShowEvent* event) override;

 private:
  void SyncBlocks();

  TBattleOrderForm& Page;
  std::weak_ptr<const void> PageLife;
  QScrollArea* Scroll = nullptr;
  std::array<QFrame*, 3> Panels{};
  std::array<QPointer<QtBattleOrderEditorForm>, 3> Blocks;
  std::array<std::weak_ptr<const void>, 3> Shown;
};
