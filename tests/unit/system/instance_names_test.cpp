/*
 * Tests the naming rules for one instance per display. displayKey turns the session's display into
 * a key that can go into a file name. instancePaths joins a runtime folder and that key into lock
 * and socket paths. privateRuntimeFolder picks the folder itself. Tables pair inputs with expected
 * outputs, and each runtime-folder case runs in its own temporary folder.
 */
#include "system/instance_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "support/temp_files.h"

namespace torvane {
namespace {

namespace fs = std::filesystem;

TEST(InstanceNames, EachDisplayHasAKeyOfItsOwnThatIsAFileNamePart) {
  struct Case {
    bool wayland;
    const char* waylandDisplay;
    const char* x11Display;
    const char* key;
  };
  // On Wayland the Wayland name is used, otherwise the X11 one. The X11 name loses its screen
  // number after the last dot, so ":1.0" and ":1" share a key, while a dot in a host name stays.
  // Slashes, spaces, newlines and percent signs are percent-encoded, so no key can leave the
  // folder.
  const Case cases[] = {
      {true, "wayland-1", ":0", "wayland-wayland-1"},
      {true, "wayland-2", ":0", "wayland-wayland-2"},
      {false, "wayland-1", ":1", "x11-:1"},
      {false, "", ":1.0", "x11-:1"},
      {false, "", "host:10.2", "x11-host:10"},
      {false, "", "host.example:0", "x11-host.example:0"},
      {true, "/run/user/1000/wayland-0", "", "wayland-%2Frun%2Fuser%2F1000%2Fwayland-0"},
      {true, "../../etc", "", "wayland-..%2F..%2Fetc"},
      {true, "a b\n%", "", "wayland-a%20b%0A%25"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(displayKey(c.wayland, c.waylandDisplay, c.x11Display), c.key) << c.key;
  }
}

TEST(InstanceNames, ALongDisplayNameBecomesAShortKeyOfItsOwn) {
  // Two names that differ only in the last of 300 characters must still give different keys. The
  // key must also stay within 40 characters and hold no slash.
  const std::string one(300, 'a');
  const std::string other = std::string(299, 'a') + 'b';
  const std::string key = displayKey(true, one, "");
  EXPECT_LE(key.size(), 40u);
  EXPECT_EQ(key, displayKey(true, one, ""));
  EXPECT_NE(key, displayKey(true, other, ""));
  EXPECT_EQ(key.find('/'), std::string::npos);
}

TEST(InstanceNames, PathsSitInTheFolderUnlessTheSocketsAddressCannotHoldThem) {
  const std::optional<InstancePaths> paths = instancePaths("/run/user/7", "x11-:1");
  ASSERT_TRUE(paths);
  EXPECT_EQ(paths->lock, "/run/user/7/torvane-x11-:1.lock");
  EXPECT_EQ(paths->socket, "/run/user/7/torvane-x11-:1.socket");
  // A trailing slash on the folder gives the same paths.
  EXPECT_EQ(instancePaths("/run/user/7/", "x11-:1")->lock, paths->lock);
  // A local socket's address holds 107 bytes of path.
  const std::string deep = "/" + std::string(80, 'd');
  EXPECT_TRUE(instancePaths(deep, "x11-:1"));
  EXPECT_FALSE(instancePaths(deep + std::string(20, 'd'), "x11-:1"));
  // A display named by a long absolute path, as the test sessions name theirs.
  EXPECT_TRUE(
      instancePaths("/tmp/torvane-wayland-RdaqhF/run",
                    displayKey(true, "/tmp/torvane-wayland-RdaqhF/compositor/wayland-1", "")));
}

// The fallback folder: made private when missing, refused unless it is the user's alone.
TEST(InstanceNames, TheRuntimeFolderIsTheSessionsOrAPrivateOneOfTheUsers) {
  struct Case {
    const char* name;
    const char* xdgRuntimeDir;
    std::function<void(const fs::path&)> prepare;  // of the fallback folder
    bool fallbackTaken;
  };
  // A null, relative or empty runtime folder falls back. The fallback is taken only if it is
  // missing, and then made, or is already a 0700 folder. A folder open to others, a file, a link
  // even to a private folder, and a fallback whose parent is gone are all refused.
  const Case cases[] = {
      {"missing, made", nullptr, [](const fs::path&) {}, true},
      {"relative runtime dir ignored", "run", [](const fs::path&) {}, true},
      {"empty runtime dir ignored", "", [](const fs::path&) {}, true},
      {"private, kept", nullptr, [](const fs::path& f) { mkdir(f.c_str(), 0700); }, true},
      {"open to others", nullptr, [](const fs::path& f) { mkdir(f.c_str(), 0755); }, false},
      {"a file", nullptr, [](const fs::path& f) { std::ofstream(f) << "x"; }, false},
      {"a link to a private folder", nullptr,
       [](const fs::path& f) {
         mkdir((f.string() + "-real").c_str(), 0700);
         fs::create_directory_symlink(f.string() + "-real", f);
       },
       false},
      {"in a folder that does not exist", nullptr,
       [](const fs::path& f) { fs::remove_all(f.parent_path()); }, false},
  };
  for (const Case& c : cases) {
    test::TempDir temp;
    // The fallback sits one level down so that one case can remove its parent.
    const fs::path fallback = fs::path(temp.path) / "sub" / "torvane-user";
    fs::create_directory(fallback.parent_path());
    c.prepare(fallback);
    const std::optional<std::string> folder = privateRuntimeFolder(c.xdgRuntimeDir, fallback);
    if (!c.fallbackTaken) {
      EXPECT_FALSE(folder) << c.name;
      continue;
    }
    ASSERT_EQ(folder, fallback.string()) << c.name;
    struct stat st;
    // lstat is used so that a link would show as a link and not with its target's mode.
    ASSERT_EQ(lstat(fallback.c_str(), &st), 0) << c.name;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << c.name;
  }
  // An absolute runtime folder is returned as is, and the fallback path is never touched.
  EXPECT_EQ(privateRuntimeFolder("/run/user/7", "/nonexistent/x"), "/run/user/7");
}

TEST(InstanceNames, AFallbackFolderOfAnotherUserIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  test::TempDir temp;
  const fs::path fallback = fs::path(temp.path) / "torvane-user";
  ASSERT_EQ(mkdir(fallback.c_str(), 0700), 0);
  // The folder is still 0700, so only its owner makes it unacceptable.
  ASSERT_EQ(chown(fallback.c_str(), 65534, 65534), 0);
  EXPECT_FALSE(privateRuntimeFolder(nullptr, fallback));
}

}  // namespace
}  // namespace torvane
