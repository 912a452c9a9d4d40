// The whole application's logic in a temporary working folder, with canned dialogs.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "files/AtomicFile.h"
#include "files/KUVFile.h"
#include "files/ValueStream.h"
#include "support/MapFileWriter.h"
#include "support/StoredMap.h"
#include "support/TestDialogs.h"

namespace apptest {

using kuvtest::TBytes;

// Dialogs whose progress boxes record the steps and can be cancelled, and that keep
// the order of everything shown: "begin <text>", "step", "text <text>", "end" of a
// progress box, "message <text>" and "question <text>".
class TProgressDialogs : public TTestDialogs {
 public:
  struct TRecord {
    std::string Text;
    std::vector<std::pair<int64_t, int64_t>> Steps;
    // The texts it showed after the first, in order.
    std::vector<std::string> Texts;
  };
  std::vector<TRecord> Progresses;
  std::vector<std::string> Log;
  // A progress box that is cancelled at this step (1 is the first); 0 never.
  int CancelAtStep = 0;
  // Cancelled at this step of the writing phase (total 0; 1 is the first); 0 never.
  int CancelAtWritingStep = 0;

  std::unique_ptr<TProgress> BeginProgress(const std::string& text) override {
    Progresses.push_back({text, {}, {}});
    Log.push_back("begin " + text);
    return std::make_unique<TBox>(*this, Progresses.size() - 1);
  }
  void ShowMessage(const std::string& text) override {
    Log.push_back("message " + text);
    TTestDialogs::ShowMessage(text);
  }
  bool WarningYesNo(const std::string& text) override {
    Log.push_back("question " + text);
    return TTestDialogs::WarningYesNo(text);
  }

 private:
  class TBox : public TProgress {
   public:
    TBox(TProgressDialogs& owner, size_t index) : Owner(owner), Index(index) {}
    ~TBox() override { Owner.Log.push_back("end"); }
    bool Step(int64_t done, int64_t total) override {
      if (Owner.Log.back() != "step") Owner.Log.push_back("step");
      auto& steps = Owner.Progresses[Index].Steps;
      steps.emplace_back(done, total);
      if (total == 0) ++WritingSteps;
      if (Owner.CancelAtWritingStep != 0 && WritingSteps >= Owner.CancelAtWritingStep) return false;
      return Owner.CancelAtStep == 0 || static_cast<int>(steps.size()) < Owner.CancelAtStep;
    }
    void SetText(const std::string& text) override {
      Owner.Log.push_back("text " + text);
      Owner.Progresses[Index].Texts.push_back(text);
    }

   private:
    TProgressDialogs& Owner;
    size_t Index;
    int WritingSteps = 0;
  };
};

// Collects what a writer writes.
class TBytesSink final : public TByteSink {
 public:
  void Write(const uint8_t* data, size_t size) override { Bytes.insert(Bytes.end(), data, data + size); }
  std::vector<uint8_t> Bytes;
};

class AppTest : public testing::Test {
 protected:
  void TearDown() override { SetAtomicFileFault(nullptr); }

  std::string Path(const std::string& name) const { return Dir / name; }
  std::string MapPath() const { return Path("Quolmira.map"); }
  std::string IniPath() const { return Path("KuvManager.ini"); }

  // Creates the windows (the map data file is loaded); Show also wires them.
  void Create() {
    App = std::make_unique<TApplication>(Dialogs, Dir.Path.string());
    Main().OnEmbedPage = [this](TLabelState& sheet) { Embedded.push_back(sheet.Name()); };
  }
  void Start() {
    Create();
    Main().FormShow();
  }
  // Start, then the user switches to the "Karte" page.
  void StartOnMapPage() {
    Start();
    Main().ModulesPageControl.UserSelect(TMainForm::MapPageIndex);
  }

  TMainForm& Main() const { return *App->MainForm; }
  // The map data file as it would be written now, and the known owners' names.
  std::vector<uint8_t> MapBytes() const {
    TBytesSink sink;
    TKUVMapDataFile(*Main().StygienMap, *Main().EldrienMap).WriteTo(sink);
    return sink.Bytes;
  }
  std::vector<std::string> OwnerNames() const {
    std::vector<std::string> names;
    for (const auto& owner : *Main().GFOwnerList) names.push_back(owner->Name);
    return names;
  }

  TMapPageForm& MapPage() const { return *App->MapPageForm; }
  TKFEditForm& GFEditor() const { return *App->KFEditForm; }
  TGFMapEditor& StygienView() const { return *MapPage().StygienMapEditor; }
  TGFMapEditor& EldrienView() const { return *MapPage().EldrienMapEditor; }
  void ShowWorld(int pageIndex) { MapPage().GFMapPageControl.UserSelect(pageIndex); }

  kuvtest::TTempDir Dir;
  TProgressDialogs Dialogs;
  std::unique_ptr<TApplication> App;
  std::vector<std::string> Embedded;
};

// A GF with a little content: KF 1 of the given terrain and one note line.
inline std::unique_ptr<TGF> GFWith(uint16_t terrain, const std::string& note) {
  auto gf = std::make_unique<TGF>();
  gf->Kf(1).SetTerrain(TTerrain(terrain));
  gf->Notes.push_back(note);
  return gf;
}

// What a GF holds, without its coordinate.
inline kuvtest::TTestGf Content(const TGF& gf) { return kuvtest::ToTestGf(gf, 0, 0); }

// An atomic-file fault that refuses one step with an errno.
template <EAtomicFileStep Step, int Error>
int RefuseStep(EAtomicFileStep step) {
  return step == Step ? Error : 0;
}

}  // namespace apptest
