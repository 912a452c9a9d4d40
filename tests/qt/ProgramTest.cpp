// The built program, started in a folder on the offscreen platform and sent signals:
// it saves the map and the settings and ends; a second one in the same folder
// touches nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "files/KUVFile.h"
#include "support/MapFileWriter.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using kuvtest::TBytes;

// The value of a line "Name:\t..." of /proc/<pid>/status; empty when there is none.
std::string StatusLine(pid_t pid, const std::string& name) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(name + ":", 0) == 0) return line.substr(name.size() + 1);
  return {};
}

class TProgram {
 public:
  explicit TProgram(const fs::path& folder) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0) env.emplace_back(*e);
    env.emplace_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // As a desktop starts it: the three signals in their default handling.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    char program[] = KUVMANAGER_PATH;
    char* argv[] = {program, nullptr};
    if (posix_spawn(&Pid, program, &actions, &attributes, argv, envp.data()) != 0) Pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  ~TProgram() {
    if (Pid > 0) {
      ::kill(Pid, SIGKILL);
      ::waitpid(Pid, nullptr, 0);
    }
  }
  TProgram(const TProgram&) = delete;
  TProgram& operator=(const TProgram&) = delete;

  // Waits until the program takes SIGTERM itself: its window is up and running.
  bool WaitUntilRunning() const {
    return Poll([this] {
      const std::string caught = StatusLine(Pid, "SigCgt");
      return !caught.empty() && (std::stoull(caught, nullptr, 16) >> (SIGTERM - 1) & 1) != 0;
    });
  }
  // Waits until the program sits idle (in a message box, say).
  bool WaitUntilIdle() const {
    std::string before;
    int quiet = 0;
    return Poll([&] {
      const std::string now = StatusLine(Pid, "voluntary_ctxt_switches") + StatusLine(Pid, "State");
      quiet = now == before && now.find('S') != std::string::npos ? quiet + 1 : 0;
      before = now;
      return quiet >= 10;
    });
  }
  // Sends the signal; the exit status, or -1 when it did not exit normally.
  int Signal(int signal) {
    ::kill(Pid, signal);
    int status = 0;
    const bool ended = Poll([&] { return ::waitpid(Pid, &status, WNOHANG) == Pid; });
    if (!ended) return -2;
    Pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  pid_t Id() const { return Pid; }

 private:
  template <class F>
  static bool Poll(F done) {
    for (int i = 0; i < 600; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  pid_t Pid = -1;
};

class ProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    kuvtest::TTestGf gf;
    gf.X = 50;
    gf.Y = 26;
    gf.K(1).Terrain = 200;
    gf.Notes = {"von gestern"};
    kuvtest::TTestMapFile file;
    file.Stygien = {gf};
    Map = kuvtest::MapFileBytes(file);
    kuvtest::SaveBytes(Dir / "Quolmira.map", Map);
  }
  std::map<std::string, TBytes> Files() const {
    std::map<std::string, TBytes> files;
    for (const std::string& name : Dir.Entries()) files[name] = kuvtest::LoadBytes(Dir / name);
    return files;
  }

  kuvtest::TTempDir Dir;
  TBytes Map;
};

TEST_F(ProgramTest, EachSignalSavesTheMapAndTheSettingsAndEndsTheProgram) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    kuvtest::SaveBytes(Dir / "Quolmira.map", Map);
    fs::remove(Dir / "Quolmira.map.bak");
    fs::remove(Dir / "KuvManager.ini");
    TProgram program(Dir.Path);
    ASSERT_TRUE(program.WaitUntilRunning());
    EXPECT_TRUE(fs::exists(Dir / "Quolmira.map.lock"));
    EXPECT_EQ(program.Signal(signal), 0);
    // Written as at a normal end: the map (the one found at start kept as backup) and
    // the settings; no recovery file, no lock, nothing temporary.
    EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{"KuvManager.ini", "Quolmira.map", "Quolmira.map.bak"}));
    EXPECT_EQ(kuvtest::LoadBytes(Dir / "Quolmira.map.bak"), Map);
    TGFOwnerList owners;
    TGFMap stygien(1), eldrien(2);
    TKUVMapDataFile file(stygien, eldrien);
    file.GFOwnerList = &owners;
    file.Read(Dir / "Quolmira.map");
    EXPECT_EQ(stygien.getElement(50, 26).Notes, std::vector<std::string>{"von gestern"});
  }
}

TEST_F(ProgramTest, ASecondProgramInTheSameFolderTouchesNothing) {
  TProgram first(Dir.Path);
  ASSERT_TRUE(first.WaitUntilRunning());
  kuvtest::SaveBytes(Dir / ".Quolmira.map.tmp1-1", {1});
  const auto before = Files();

  TProgram second(Dir.Path);
  // It shows its message and waits for the player; it never takes the signals over.
  ASSERT_TRUE(second.WaitUntilIdle());
  const std::string caught = StatusLine(second.Id(), "SigCgt");
  EXPECT_EQ(std::stoull(caught, nullptr, 16) >> (SIGTERM - 1) & 1, 0u);
  EXPECT_EQ(second.Signal(SIGKILL), -1);
  EXPECT_EQ(Files(), before);

  EXPECT_EQ(first.Signal(SIGTERM), 0);
  EXPECT_FALSE(fs::exists(Dir / "Quolmira.map.lock"));
}

}  // namespace
