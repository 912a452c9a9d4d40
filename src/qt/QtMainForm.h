// The Qt face of the main window: the page control with its seven tab sheets, the
// menu bar, and the pages put into their tabs when the window is first shown.
#pragma once

#include <QMainWindow>
#include <map>

class TApplication;
class TLabelState;
class QTabWidget;
class QtCairoPaintBox;
class QtFindPanel;
class QtGoToDialog;
class QtMapPageForm;
class QtMergeReport;

class QtMainForm : public QMainWindow {
  Q_OBJECT

 public:
  // The application's windows must outlive this one. Opens maximised when shown.
  explicit QtMainForm(TApplication& app, QWidget* parent = nullptr);
  ~QtMainForm() override;

  TApplication& App() const { return Application; }
  QTabWidget* PageControl() const { return Tabs; }
  // The tab sheet's widget; the page embedded into it is its only child widget.
  QWidget* TabSheet(const TLabelState& sheet) const;
  // Null until the window was first shown.
  QtMapPageForm* MapPage() const { return MapPageWidget; }
  QtCairoPaintBox* KFMapEditorWidget() const;
  // The windows of "Gehe zu …", "Suchen …" and the report of a taken-over map.
  QtGoToDialog* GoToDialog() const { return GoTo; }
  QtFindPanel* FindPanel() const { return Find; }
  QtMergeReport* MergeReport() const { return Report; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void EmbedPage(TLabelState& sheet);
  // The keys of the whole window: stepping between pages, F10 for the menu bar.
  void BindKeyboard();

  TApplication& Application;
  QTabWidget* Tabs = nullptr;
  std::map<const TLabelState*, QWidget*> Sheets;
  QtMapPageForm* MapPageWidget = nullptr;
  QWidget* GFEditorWidget = nullptr;
  QtGoToDialog* GoTo = nullptr;
  QtFindPanel* Find = nullptr;
  QtMergeReport* Report = nullptr;
  bool Shown = false;
};

// The page on the "GF Editor" tab.
QWidget* CreateGFEditorPage(TApplication& app, QWidget* parent);
// The page on the tab of a secondary page ("Protokoll", "Kampfanweisung", "Erkundung").
QWidget* CreateSecondaryPage(TApplication& app, const TLabelState& sheet, QWidget* parent);
