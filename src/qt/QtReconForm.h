// The Qt face of the reconnaissance page: the header and the seven block panels in
// a vertically scrolling area. The blocks' widgets follow the page's blocks: a
// replaced block gets new widgets.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

class TReconForm;
class QFrame;
class QScrollArea;
class QtReconEditorForm;

class QtReconForm : public QWidget {
  Q_OBJECT

 public:
  // The page must outlive the widget.
  explicit QtReconForm(TReconForm& form, QWidget* parent = nullptr);
  ~QtReconForm() override;

  TReconForm& Form() const { return Page; }
  QScrollArea* ScrollArea() const { return Scroll; }
  // The widget of unit block n (1..6), null while the page has none.
  QtReconEditorForm* ReconEditorWidget(int n) const;
  // The widget of the god or wizard block, null while the page has neither.
  QWidget* Recon7Widget() const;

 protected:
  // Showing the widget shows the page, which builds its blocks the first time.
  void showEvent(QShowEvent* event) override;

 private:
  // Makes the widgets of blocks that are new since the last call, drops those of
  // blocks that are gone.
  void SyncBlocks();

  TReconForm& Page;
  std::weak_ptr<const void> PageLife;
  QScrollArea* Scroll = nullptr;
  std::array<QFrame*, 7> Panels{};
  std::array<QPointer<QWidget>, 7> Blocks;
  std::array<std::weak_ptr<const void>, 7> Shown;
};
