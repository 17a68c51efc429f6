// FileCommit: the target changes only by a whole, committed file; a failure
// at any byte, a destroyed writer or a removed temporary file leaves the old
// file byte for byte and no temporary file behind.

#include "imaging/file_commit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "imaging/error.h"
#include "tests/support/error_message.h"
#include "tests/support/file_faults.h"

namespace vestrin {
namespace {

namespace fs = std::filesystem;

using test::ErrorMessageOf;

class FileCommitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vestrin_commit_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
  }

  std::string File(const std::string& name) const { return (dir_ / name).string(); }
  static std::string Read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void Write(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << text;
  }
  // Everything in the folder, hidden names included.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static void Commit(const std::string& name, const std::string& text) {
    FileCommit file(name);
    file.WriteBuffer(text.data(), text.size());
    file.Commit();
  }

  fs::path dir_;
};

TEST_F(FileCommitTest, TheTargetChangesOnlyWhenCommitted) {
  const std::string name = File("out.ema");
  Write(name, "old content");
  {
    FileCommit file(name);
    file.WriteBuffer("new", 3);
    EXPECT_EQ(Read(name), "old content");
    EXPECT_EQ(Names().size(), 2u) << "the temporary file beside it";
    EXPECT_EQ(fs::path(file.TemporaryName()).parent_path(), dir_);
    file.WriteBuffer(" bytes", 6);
    file.Commit();
  }
  EXPECT_EQ(Read(name), "new bytes");
  EXPECT_EQ(Names(), std::vector<std::string>{"out.ema"});

  // Given up without Commit: the old file stays, and a new name gets none.
  {
    FileCommit file(name);
    file.WriteBuffer("lost", 4);
  }
  {
    FileCommit file(File("fresh.ems"));
    file.WriteBuffer("lost", 4);
  }
  EXPECT_EQ(Read(name), "new bytes");
  EXPECT_EQ(Names(), std::vector<std::string>{"out.ema"});
}

// A write that fails at byte N, as a full disk does: the error names the
// file and the reason, the old file keeps every byte, no temporary file stays.
TEST_F(FileCommitTest, AWriteFailingAtAnyByteLeavesTheOldFile) {
  const std::string name = File("pic0000.bmp");
  const std::string old(5000, 'o');
  const std::string fresh(200000, 'n');
  for (const rlim_t failAt : {rlim_t{0}, rlim_t{1}, rlim_t{4096}, rlim_t{65536 + 3}, rlim_t{199999}}) {
    SCOPED_TRACE(failAt);
    Write(name, old);
    std::string message;
    {
      const test::FileSizeLimit limit(failAt);
      message = ErrorMessageOf([&] { Commit(name, fresh); });
    }
    EXPECT_EQ(message, "Невозможно записать файл " + name + ": File too large");
    EXPECT_EQ(Read(name), old);
    EXPECT_EQ(Names(), std::vector<std::string>{"pic0000.bmp"});
  }
}

TEST_F(FileCommitTest, AReplacedFileKeepsItsModeANewOneGetsTheUmask) {
  const std::string name = File("kept.wbmp");
  Write(name, "old");
  fs::permissions(name, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  Commit(name, "new");
  EXPECT_EQ(fs::status(name).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  const mode_t mask = umask(027);
  Commit(File("new.wbmp"), "new");
  umask(mask);
  EXPECT_EQ(static_cast<mode_t>(fs::status(File("new.wbmp")).permissions()), 0666 & ~mode_t{027});
}

// A link stays a link: the file it points at gets the new content, written
// beside that file (a relative link is taken from the link's folder).
TEST_F(FileCommitTest, SymbolicLinksLeadToTheFileWritten) {
  fs::create_directory(dir_ / "real");
  Write(File("real/a.ema"), "old");
  fs::create_symlink("real/a.ema", dir_ / "link.ema");
  fs::create_symlink("link.ema", dir_ / "chain.ema");
  Commit(File("chain.ema"), "new");
  EXPECT_TRUE(fs::is_symlink(dir_ / "chain.ema"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.ema"));
  EXPECT_EQ(Read(File("real/a.ema")), "new");
  EXPECT_EQ(Names(), (std::vector<std::string>{"chain.ema", "link.ema", "real"}));
  EXPECT_EQ(fs::directory_iterator(dir_ / "real")->path().filename(), "a.ema");

  // A dangling link: the file is made where it points, as a plain write would.
  fs::create_symlink((dir_ / "real" / "b.ema").string(), dir_ / "dangling.ema");
  Commit(File("dangling.ema"), "made");
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.ema"));
  EXPECT_EQ(Read(File("real/b.ema")), "made");
}

// Devices and FIFOs cannot be renamed over: they are written as they are.
TEST_F(FileCommitTest, SpecialFilesAreWrittenDirectly) {
  fs::create_symlink("/dev/null", dir_ / "null.ems");
  EXPECT_EQ(ErrorMessageOf([&] { Commit(File("null.ems"), "gone"); }), "(no error)");
  EXPECT_TRUE(fs::is_symlink(dir_ / "null.ems"));
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "/dev/full is missing: no full device to write to";
  fs::create_symlink("/dev/full", dir_ / "full.ems");
  EXPECT_EQ(ErrorMessageOf([&] { Commit(File("full.ems"), std::string(100000, 'x')); }),
            "Невозможно записать файл " + File("full.ems") + ": No space left on device");
  EXPECT_EQ(Names(), (std::vector<std::string>{"full.ems", "null.ems"}));
}

TEST_F(FileCommitTest, WhatCannotBeCreatedIsNamedWithTheReason) {
  fs::create_directory(dir_ / "folder.ema");
  EXPECT_EQ(ErrorMessageOf([&] { FileCommit file(File("folder.ema")); }),
            "Невозможно создать файл " + File("folder.ema") + ": Is a directory");
  EXPECT_EQ(ErrorMessageOf([&] { FileCommit file(File("missing/x.ema")); }),
            "Невозможно создать файл " + File("missing/x.ema") + ": No such file or directory");
  EXPECT_EQ(Names(), std::vector<std::string>{"folder.ema"});
}

// A folder the user may not write into: nothing can be made there, and the
// old file stays (the test gives up the superuser's rights for this).
TEST_F(FileCommitTest, AReadOnlyFolderKeepsItsFiles) {
  const std::string name = File("a.ema");
  Write(name, "old");
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const std::string message = test::RunUnprivileged([&] { return ErrorMessageOf([&] { Commit(name, "new"); }); });
  EXPECT_EQ(message, "Невозможно создать файл " + name + ": Permission denied");
  EXPECT_EQ(Read(name), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"a.ema"});
}

// A file the user may not write, and a name the system cannot follow, are
// refused with the system's reason, as a shell's redirection or cp would
// (the test gives up the superuser's rights, who may write any file).
TEST_F(FileCommitTest, AWriteProtectedTargetOrALinkLoopIsRefused) {
  const std::string name = File("locked.ema");
  Write(name, "old");
  fs::permissions(name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir_, fs::perms::all);
  const std::string message = test::RunUnprivileged([&] { return ErrorMessageOf([&] { Commit(name, "new"); }); });
  EXPECT_EQ(message, "Невозможно создать файл " + name + ": Permission denied");
  EXPECT_EQ(Read(name), "old");

  fs::create_symlink("loop2.ema", dir_ / "loop1.ema");
  fs::create_symlink("loop1.ema", dir_ / "loop2.ema");
  EXPECT_EQ(ErrorMessageOf([&] { Commit(File("loop1.ema"), "new"); }),
            "Невозможно создать файл " + File("loop1.ema") + ": Too many levels of symbolic links");
  EXPECT_TRUE(fs::is_symlink(dir_ / "loop1.ema"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "loop2.ema"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"locked.ema", "loop1.ema", "loop2.ema"}));
}

// What a signal handler does: the temporary files of live writers go; the
// writer's commit then fails and the target keeps its content.
TEST_F(FileCommitTest, RemovingTheTemporaryFilesLeavesTheTargets) {
  Write(File("a.ems"), "old a");
  FileCommit a(File("a.ems"));
  FileCommit b(File("b.ems"));
  a.WriteBuffer("new", 3);
  EXPECT_EQ(Names().size(), 3u);
  RemoveTemporaryFiles();
  EXPECT_EQ(Names(), std::vector<std::string>{"a.ems"});
  const std::string gone = "Невозможно записать файл " + File("a.ems") + ": No such file or directory";
  EXPECT_EQ(ErrorMessageOf([&] { a.Commit(); }), gone);
  EXPECT_EQ(ErrorMessageOf([&] { a.Commit(); }), gone) << "nothing is left to commit";
  EXPECT_EQ(Read(File("a.ems")), "old a");
}

}  // namespace
}  // namespace vestrin
