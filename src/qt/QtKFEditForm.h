// The Qt face of the GF editor page: the top strip with the GF's coordinate,
// statistics, trade-center entries, owners and notes; the KF map editor on the left
// with its pop-up menu; the KF settings with the edge-feature groups on the right.
#pragma once

#include <QWidget>
#include <memory>
#include <vector>

class TKFEditForm;
class QMenu;
class QtCairoPaintBox;
struct TKFIconLists;

class QtKFEditForm : public QWidget {
  Q_OBJECT

 public:
  // The page must outlive the widget. Sets the page's decimal separator from the locale.
  explicit QtKFEditForm(TKFEditForm& form, QWidget* parent = nullptr);
  ~QtKFEditForm() override;

  TKFEditForm& Form() const { return Page; }
  QtCairoPaintBox* KFMapEditorWidget() const { return KFMapEditorBox; }
  // The pop-up menu of "KFMapEditor", "GFTradeCenterListView" or "OwnerListView".
  QMenu* PopupMenu(const QString& controlName) const;
  // The widgets Tab visits, in order.
  const std::vector<QWidget*>& TabChain() const { return Chain; }

 protected:
  // The top strip's height follows the page's.
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* BuildTopStrip();
  QWidget* BuildHexArea();
  QWidget* BuildStatistics();
  QWidget* BuildTradeCenterPanel();
  QWidget* BuildOwnerPanel();
  QWidget* BuildNotes();
  QWidget* BuildKFMapPanel();
  QWidget* BuildSettingsPanel();
  QWidget* BuildEdgeGroup(int feature);
  QWidget* BuildFlowDirectionGroup();
  QWidget* BuildStreamBridgeGroup();
  // Opens `menu` at `pos` of `widget` (viewport coordinates for lists).
  void ConnectPopup(QWidget* widget, QWidget* origin, QMenu* menu);
  // Widgets in layout order; Tab follows them.
  void Chained(QWidget* widget) { Chain.push_back(widget); }

  TKFEditForm& Page;
  std::shared_ptr<const TKFIconLists> Icons;
  QtCairoPaintBox* KFMapEditorBox = nullptr;
  QMenu* KFMapMenu = nullptr;
  QMenu* TradeCenterMenu = nullptr;
  QMenu* OwnerMenu = nullptr;
  std::vector<QWidget*> Chain;
  QWidget* TopStrip = nullptr;
  int TopStripLeastHeight = 0;
};
