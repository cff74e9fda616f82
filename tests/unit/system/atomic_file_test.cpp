/*
 * Tests writeFile, which replaces the bytes of the file a path names. Each case runs in a fresh
 * temporary folder made by the WriteFile fixture. The checks cover the contents, the permission
 * bits, and that the folder afterwards holds only the expected names, so no temporary file is
 * left. The cases span new files under a umask, replacement that keeps the mode, symlinks,
 * rejected paths, a write cut short by the file size limit, and a folder that takes no new
 * entries. When the test runs as root, writeAsOrdinaryUser forks and drops privileges so that
 * permission bits apply.
 */
#include "system/atomic_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace torvane {
namespace {

namespace fs = std::filesystem;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Reads the whole file as binary; a missing file gives an empty string, because the failed stream
// yields no characters.
std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Keeps the permission and special bits and drops the file type bits, so a regular 0644 file gives
// 0644.
mode_t modeOf(const fs::path& path) {
  struct stat st;
  EXPECT_EQ(stat(path.c_str(), &st), 0);
  return st.st_mode & 07777;
}

// Root may write files and folders whatever their permission bits say.
bool runningAsRoot() { return geteuid() == 0; }

class WriteFile : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the trailing XXXXXX in place, which is why the pattern is a mutable
    // string and dir_ is taken from it afterwards.
    std::string pattern = (fs::temp_directory_path() / "torvane-write-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // Restores owner rights first, since a case may leave the folder at 0555, where remove_all
    // could not delete its entries.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }

  void put(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // Only the named files: no temporary file may be left behind.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    // Sorted so the comparisons do not depend on directory order.
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

TEST_F(WriteFile, CreatesANewFileWithTheUmaskApplied) {
  // Expects a new file to come out as 0666 masked by 027, that is 0640. The old mask is restored
  // right after the call so the other cases keep it.
  const mode_t old = umask(027);
  // Holds zero bytes, so a write that stopped at a NUL would fail the comparison.
  const Bytes bytes = {0, 1, 2, 255, 0, 'B', 'M'};
  EXPECT_TRUE(writeFile(dir_ / "new.bmp", bytes));
  umask(old);
  EXPECT_EQ(contents(dir_ / "new.bmp"), std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(modeOf(dir_ / "new.bmp"), 0640u);
  EXPECT_EQ(entries(), std::vector<std::string>{"new.bmp"});
}

TEST_F(WriteFile, ReplacesAnExistingFileKeepingItsPermissions) {
  // The old text is longer than the new, so leftover bytes would show if the file were not
  // truncated.
  put(dir_ / "pic.bmp", "an older and longer picture");
  chmod((dir_ / "pic.bmp").c_str(), 0604);
  EXPECT_TRUE(writeFile(dir_ / "pic.bmp", bytesOf("new")));
  EXPECT_EQ(contents(dir_ / "pic.bmp"), "new");
  EXPECT_EQ(modeOf(dir_ / "pic.bmp"), 0604u);
  EXPECT_EQ(entries(), std::vector<std::string>{"pic.bmp"});
}

TEST_F(WriteFile, WritesEmptyContents) {
  put(dir_ / "pic.bmp", "old");
  EXPECT_TRUE(writeFile(dir_ / "pic.bmp", {}));
  EXPECT_EQ(contents(dir_ / "pic.bmp"), "");
}

TEST_F(WriteFile, RelativePathWritesInTheWorkingFolder) {
  const fs::path before = fs::current_path();
  // The working folder is process-wide, so it is put back before the checks.
  fs::current_path(dir_);
  EXPECT_TRUE(writeFile("here.bmp", bytesOf("x")));
  fs::current_path(before);
  EXPECT_EQ(contents(dir_ / "here.bmp"), "x");
  EXPECT_EQ(entries(), std::vector<std::string>{"here.bmp"});
}

TEST_F(WriteFile, WritesThroughASymlinkAndKeepsIt) {
  fs::create_directory(dir_ / "real");
  put(dir_ / "real" / "pic.bmp", "old");
  // The link target is relative and resolves against the link's own folder.
  fs::create_symlink("real/pic.bmp", dir_ / "link.bmp");
  EXPECT_TRUE(writeFile(dir_ / "link.bmp", bytesOf("new")));
  // The link itself must stay a link and must not be replaced by a regular file.
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.bmp"));
  EXPECT_EQ(contents(dir_ / "real" / "pic.bmp"), "new");
}

TEST_F(WriteFile, DanglingSymlinkCreatesItsTarget) {
  fs::create_symlink("made.bmp", dir_ / "link.bmp");
  EXPECT_TRUE(writeFile(dir_ / "link.bmp", bytesOf("new")));
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.bmp"));
  EXPECT_EQ(contents(dir_ / "made.bmp"), "new");
}

TEST_F(WriteFile, RejectsPathsThatNameNoWritableFile) {
  fs::create_directory(dir_ / "sub");
  put(dir_ / "file", "x");
  // A link to itself, so resolving it loops.
  fs::create_symlink("loop", dir_ / "loop");
  // The cases are an empty path, a missing parent, a folder, a folder with a trailing separator, a
  // path under a regular file, a self-loop, and a device file.
  const fs::path cases[] = {
      "",
      dir_ / "missing" / "pic.bmp",
      dir_ / "sub",
      dir_ / "sub" / "",
      dir_ / "file" / "pic.bmp",
      dir_ / "loop",
      "/dev/null",
  };
  for (const fs::path& path : cases) EXPECT_FALSE(writeFile(path, bytesOf("new"))) << path;
  // None of the failed attempts may disturb the existing file or folder.
  EXPECT_EQ(contents(dir_ / "file"), "x");
  EXPECT_TRUE(fs::is_directory(dir_ / "sub"));
  EXPECT_TRUE(fs::is_empty(dir_ / "sub"));
}

// A write cut short by the file size limit (a stand-in for a full disk) must leave the old file
// whole and no temporary file behind. Applies to root as well.
TEST_F(WriteFile, FailedWriteLeavesTheExistingFileUntouched) {
  put(dir_ / "pic.bmp", "the old picture");
  // 64 KiB against a 4096-byte limit, so the write must stop partway.
  const Bytes big(64 * 1024, 0x5A);

  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going past the limit raises SIGXFSZ, whose default action ends the process; ignoring it makes
  // the write return an error instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool ok = writeFile(dir_ / "pic.bmp", big);
  // The limit and the handler are restored before the checks so later cases run normally.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(ok);
  EXPECT_EQ(contents(dir_ / "pic.bmp"), "the old picture");
  EXPECT_EQ(entries(), std::vector<std::string>{"pic.bmp"});
}

// Runs `write` as an ordinary user when the test runs as root, whom no permission bit stops.
bool writeAsOrdinaryUser(const std::function<bool()>& write) {
  if (!runningAsRoot()) return write();
  constexpr uid_t kNobody = 65534;
  const pid_t child = fork();
  if (child == 0) {
    // Groups and gid are dropped before uid, since after setuid they can no longer be changed.
    // Exit code 2 marks a failed drop, which the parent tells apart from a write that returned
    // false.
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
    _exit(write() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Exit status 0 or 1 means the child ran write; 2 or a signal means it did not.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 2) << "could not drop root";
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// No temporary file can be made beside the target: a file the user may write is rewritten in
// place, anything else fails and stays as it was.
TEST_F(WriteFile, InAFolderThatTakesNoNewFileOnlyWritableFilesAreWritten) {
  struct Case {
    const char* name;
    const char* before;  // nullptr: no such file
    mode_t mode;
    bool written;
  };
  // short.bmp is shorter than the new text, so a rewrite in place must grow it; writable.bmp is
  // longer, so its rewrite must shrink it.
  const Case cases[] = {
      {"writable.bmp", "an older and longer picture", 0666, true},
      {"short.bmp", "ol", 0666, true},
      {"readonly.bmp", "old", 0444, false},
      {"new.bmp", nullptr, 0, false},
  };
  for (const Case& c : cases) {
    if (!c.before) continue;
    put(dir_ / c.name, c.before);
    chmod((dir_ / c.name).c_str(), c.mode);
  }
  // At 0555, existing files can still be opened, but no entry can be created, so no temporary file
  // can go beside the target.
  chmod(dir_.c_str(), 0555);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(writeAsOrdinaryUser([&] { return writeFile(dir_ / c.name, bytesOf("new")); }),
              c.written);
    if (c.before) {
      EXPECT_EQ(contents(dir_ / c.name), c.written ? "new" : c.before);
      // The mode is checked for every existing file, written or not.
      EXPECT_EQ(modeOf(dir_ / c.name), c.mode);
    }
  }
  chmod(dir_.c_str(), 0755);
  // new.bmp must not appear: the failed create leaves nothing behind.
  EXPECT_EQ(entries(), (std::vector<std::string>{"readonly.bmp", "short.bmp", "writable.bmp"}));
}

TEST_F(WriteFile, ReadOnlyFileFailsAndIsKept) {
  if (runningAsRoot()) GTEST_SKIP() << "root may write read-only files";
  put(dir_ / "pic.bmp", "old");
  chmod((dir_ / "pic.bmp").c_str(), 0444);
  EXPECT_FALSE(writeFile(dir_ / "pic.bmp", bytesOf("new")));
  EXPECT_EQ(contents(dir_ / "pic.bmp"), "old");
  EXPECT_EQ(modeOf(dir_ / "pic.bmp"), 0444u);
}

}  // namespace
}  // namespace torvane
