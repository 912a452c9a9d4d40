// Only regular files are read or replaced: FIFOs, devices, sockets and folders are
// refused at once without blocking, a file above the limit is refused unread, and a
// copy keeps the holes of a sparse file.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/AtomicFile.h"
#include "files/KUVFile.h"
#include "files/RegularFile.h"
#include "support/MapFileWriter.h"
#include "support/UnusualFiles.h"

namespace {

namespace fs = std::filesystem;
using kuvtest::TBytes;

class RegularFileTest : public testing::Test {
 protected:
  void TearDown() override { SetAtomicFileFault(nullptr); }
  kuvtest::TTempDir Dir;
};

// Reading and writing each kind: a FIFO without a writer would block both forever.
TEST_F(RegularFileTest, ANonRegularFileIsNeitherReadNorReplaced) {
  for (const kuvtest::TNotRegularFile& kind : kuvtest::NotRegularFiles()) {
    SCOPED_TRACE(kind.Name);
    const std::string path = Dir / (std::string(kind.Name) + ".map");
    kind.Make(path);
    const auto before = fs::symlink_status(path).type();
    const std::string message = "Die Datei " + path + " ist keine gewöhnliche Datei";

    try {
      ReadRegularFile(path, 1024);
      ADD_FAILURE() << "read";
    } catch (const ENotRegularFileError& e) {
      EXPECT_EQ(e.what(), message);
    }

    TGFOwnerList owners;
    TGFMap stygien(1), eldrien(2);
    TKUVMapDataFile file(stygien, eldrien);
    file.GFOwnerList = &owners;
    EXPECT_THROW(file.Read(path), ENotRegularFileError);

    try {
      file.Write(path);
      ADD_FAILURE() << "written";
    } catch (const ENotRegularFileError& e) {
      EXPECT_EQ(e.what(), message);
    }
    EXPECT_EQ(fs::symlink_status(path).type(), before);
  }
  // Nothing but what the cases made: no temporary file is left behind.
  for (const auto& entry : fs::directory_iterator(Dir.Path))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
}

TEST_F(RegularFileTest, AMissingFileIsAnOpenError) {
  const std::string path = Dir / "fehlt.map";
  try {
    ReadRegularFile(path, 1024);
    FAIL() << "read";
  } catch (const EFileOpenError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + path + "\": No such file or directory");
  }
}

TEST_F(RegularFileTest, ReadsEveryByteUpToTheLimitAndRefusesOneMoreUnread) {
  TBytes bytes(3 << 20);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  kuvtest::SaveBytes(Dir / "big", bytes);
  EXPECT_EQ(ReadRegularFile(Dir / "big", 3 << 20), bytes);
  kuvtest::SaveBytes(Dir / "empty", {});
  EXPECT_TRUE(ReadRegularFile(Dir / "empty", 0).empty());
  try {
    ReadRegularFile(Dir / "big", 3 * MiB - 1);
    FAIL() << "read";
  } catch (const EFileTooLargeError& e) {
    EXPECT_EQ(std::string(e.what()), "Die Datei " + (Dir / "big") + " ist größer als 3145727 Bytes und wird nicht gelesen");
  }
}

// A sparse map just above the limit fails at once: a reader that read first would
// need a whole GiB of memory.
TEST_F(RegularFileTest, AMapFileAboveOneGiBIsRefusedUnread) {
  const std::string path = Dir / "Quolmira.map";
  kuvtest::MakeSparse(path, TKUVMapDataFile::SizeLimit + 1, {{0, "\x06\x04KUVM\x02\x07"}});
  TGFOwnerList owners;
  TGFMap stygien(1), eldrien(2);
  TKUVMapDataFile file(stygien, eldrien);
  file.GFOwnerList = &owners;
  try {
    file.Read(path);
    FAIL() << "read";
  } catch (const EFileTooLargeError& e) {
    EXPECT_EQ(std::string(e.what()), "Die Datei " + path + " ist größer als 1 GiB und wird nicht gelesen");
  }
}

TEST_F(RegularFileTest, SizesAreNamedInTheirLargestWholeUnit) {
  EXPECT_EQ(SizeText(GiB), "1 GiB");
  EXPECT_EQ(SizeText(MiB), "1 MiB");
  EXPECT_EQ(SizeText(2 * KiB), "2 KiB");
  EXPECT_EQ(SizeText(1000), "1000 Bytes");
  EXPECT_EQ(SizeText(0), "0 Bytes");
}

// The copy reads only the data: its holes take no room, and its bytes are the same.
TEST_F(RegularFileTest, ACopyKeepsHolesAsHoles) {
  const std::string path = Dir / "sparse";
  const uint64_t size = 64 * MiB + 5;
  kuvtest::MakeSparse(path, size, {{0, "Anfang"}, {20 * MiB, "Mitte"}, {size - 3, "End"}});
  const TRegularFile source(path);
  const std::string copy = source.CopyToFreeName(Dir / "sparse.copy");
  EXPECT_EQ(copy, Dir / "sparse.copy");
  EXPECT_EQ(fs::file_size(copy), size);
  EXPECT_LE(kuvtest::AllocatedBytes(copy), kuvtest::AllocatedBytes(path) + 64 * KiB);
  EXPECT_LT(kuvtest::AllocatedBytes(copy), 4 * MiB);
  EXPECT_EQ(TRegularFile(copy).ReadAll(), source.ReadAll());
}

TEST_F(RegularFileTest, ACopyTakesTheNextFreeNameAndAFailedOneLeavesNothing) {
  kuvtest::SaveBytes(Dir / "a", {1, 2, 3});
  kuvtest::SaveBytes(Dir / "a.copy", {9});
  kuvtest::MakeSymlink(Dir / "a.copy.1", "nirgendwo");
  const TRegularFile source(Dir / "a");
  EXPECT_EQ(source.CopyToFreeName(Dir / "a.copy"), Dir / "a.copy.2");
  EXPECT_EQ(kuvtest::LoadBytes(Dir / "a.copy.2"), (TBytes{1, 2, 3}));
  EXPECT_EQ(kuvtest::LoadBytes(Dir / "a.copy"), TBytes{9});

  SetAtomicFileFault([](EAtomicFileStep step) { return step == EAtomicFileStep::Write ? ENOSPC : 0; });
  EXPECT_THROW(source.CopyToFreeName(Dir / "a.copy"), EFileWriteError);
  EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{"a", "a.copy", "a.copy.1", "a.copy.2"}));
}

}  // namespace
