// The program's window on the offscreen platform, opened on a map whose first GF holds
// 100,000 trade-center entries or owners, or a note line of 20 MB without a space:
// from the start to the window shown with that GF in the GF editor; and typing into
// that note.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Application.h"
#include "files/KUVFile.h"
#include "qt/QtMainForm.h"

namespace {

class TSilentDialogs : public TDialogs {
 public:
  std::optional<std::string> SaveFileName(const TSaveDialogOptions&) override { return std::nullopt; }
  void ShowMessage(const std::string& text) override { Messages += text; }
  bool WarningYesNo(const std::string&) override { return false; }
  std::string Messages;
};

enum class EContent { Entries, Owners, LongNote };

// A working folder whose map holds one GF, (50, 26), with the content; made once.
const std::string& Folder(EContent content) {
  static std::string folders[3];
  std::string& folder = folders[static_cast<int>(content)];
  if (!folder.empty()) return folder;
  folder = (std::filesystem::temp_directory_path() /
            ("bench_qt-" + std::to_string(::getpid()) + "-" + std::to_string(static_cast<int>(content))))
               .string();
  std::filesystem::create_directories(folder);
  TGFMap stygien(1), eldrien(2);
  TGF& gf = stygien.getElement(50, 26);
  gf.Kf(1).SetTerrain(TPlain());
  for (int i = 0; i < 100000 && content != EContent::LongNote; ++i) {
    if (content == EContent::Owners)
      gf.Owners.push_back(std::make_shared<TGFOwner>(TGFOwner{"Besitzer " + std::to_string(i)}));
    else
      gf.TradeCenters.push_back({static_cast<ETradeCenterType>(1 + i % 5), 1 + i % 48, i % 2 == 0});
  }
  if (content == EContent::LongNote) gf.Notes = {"Notiz", std::string(20'000'000, 'x'), "Ende"};
  TKUVMapDataFile(stygien, eldrien).Write(folder + "/Quolmira.map");
  std::atexit([] {
    for (const std::string& f : folders)
      if (!f.empty()) std::filesystem::remove_all(f);
  });
  return folder;
}

double PeakMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Reading the map, creating the windows, showing the main window and letting it lay
// itself out and paint; closing is not counted (nothing is written).
void OpenWindow(benchmark::State& state, EContent content) {
  const std::string& folder = Folder(content);
  for (auto _ : state) {
    TSilentDialogs dialogs;
    auto app = std::make_unique<TApplication>(dialogs, folder);
    auto window = std::make_unique<QtMainForm>(*app);
    window->show();
    QApplication::processEvents();
    state.PauseTiming();
    if (!dialogs.Messages.empty()) state.SkipWithError(dialogs.Messages.c_str());
    window.reset();
    app.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = PeakMB();
}

void BM_ShowManyEntries(benchmark::State& state) { OpenWindow(state, EContent::Entries); }
BENCHMARK(BM_ShowManyEntries)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ShowManyOwners(benchmark::State& state) { OpenWindow(state, EContent::Owners); }
BENCHMARK(BM_ShowManyOwners)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ShowLongNote(benchmark::State& state) { OpenWindow(state, EContent::LongNote); }
BENCHMARK(BM_ShowLongNote)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One letter typed into the notes of that GF, at the start of its first line: the
// widget, the memo's lines and the GF's notes all take it.
void BM_TypeInLongNote(benchmark::State& state) {
  TSilentDialogs dialogs;
  TApplication app(dialogs, Folder(EContent::LongNote));
  QtMainForm window(app);
  window.show();
  QApplication::processEvents();
  auto* memo = window.findChild<QPlainTextEdit*>(QStringLiteral("GFNotesMemo"));
  if (!memo) {
    state.SkipWithError("no memo");
    return;
  }
  memo->setFocus();
  memo->moveCursor(QTextCursor::Start);
  for (auto _ : state) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(memo, &press);
    QApplication::sendEvent(memo, &release);
    QApplication::processEvents();
  }
  const std::string& first = app.KFEditForm->KFMapEditor.GF().Notes.front();
  if (first.size() != 5 + static_cast<size_t>(state.iterations())) state.SkipWithError("letters lost");
  state.counters["peak_MB"] = PeakMB();
}
BENCHMARK(BM_TypeInLongNote)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
