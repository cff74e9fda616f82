/*
 * Builds the names under which one program per user and display keeps its lock and socket.
 * displayKey turns a display name into a file-name part: it drops an X screen number,
 * percent-escapes the unusual bytes, and hashes a name that grows too long. instancePaths joins
 * that key to a folder and refuses a socket path that will not fit a local socket's address.
 */
#include "system/instance_names.h"

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace torvane {
namespace {

// Leaves room in a local socket's address (107 bytes) for the usual runtime folders, also for a
// display named by its absolute path.
constexpr std::size_t kLongestKey = 32;

bool keptAsIs(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == ':' || c == '_' || c == '-';
}

// Each escaped byte takes three characters, so "a b" becomes "a%20b".
std::string escaped(std::string_view name) {
  std::string out;
  for (const char c : name) {
    if (keptAsIs(c)) {
      out += c;
    } else {
      char code[4];
      // Four bytes hold the percent sign, two hex digits and the terminator.
      std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
      out += code;
    }
  }
  return out;
}

// FNV-1a: stable across runs and machines, which a file name shared by two starts needs.
std::string hashed(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : name) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// ":1.0" and ":1" are the same server; "host:10.2" is host:10.
std::string_view withoutScreen(std::string_view display) {
  // "my.host:1" keeps its dot, which lies before the colon, and is returned unchanged.
  const std::size_t colon = display.rfind(':');
  const std::size_t dot = display.rfind('.');
  if (colon == std::string_view::npos || dot == std::string_view::npos || dot < colon) {
    return display;
  }
  return display.substr(0, dot);
}

}  // namespace

std::optional<std::string> privateRuntimeFolder(const char* xdgRuntimeDir,
                                                const std::string& fallback) {
  // A relative XDG_RUNTIME_DIR is ignored in favour of the fallback.
  if (xdgRuntimeDir && xdgRuntimeDir[0] == '/') return std::string(xdgRuntimeDir);
  // An existing fallback is accepted here only to be checked below, since it may be a link or
  // another user's folder.
  if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
  struct stat st;
  // lstat does not follow a link, so a link fails the folder test.
  if (lstat(fallback.c_str(), &st) != 0) return std::nullopt;
  if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077) != 0) {
    return std::nullopt;
  }
  return fallback;
}

std::string temporaryRuntimeFolder() { return "/tmp/torvane-" + std::to_string(geteuid()); }

std::string displayKey(bool wayland, std::string_view waylandDisplay, std::string_view x11Display) {
  const std::string_view name = wayland ? waylandDisplay : withoutScreen(x11Display);
  std::string key = escaped(name);
  // The escaped length decides: a name escaping to 40 characters becomes "hash-" and 16 hex
  // digits.
  if (key.size() > kLongestKey) key = "hash-" + hashed(name);
  return (wayland ? "wayland-" : "x11-") + key;
}

std::optional<InstancePaths> instancePaths(const std::string& folder, const std::string& key) {
  const std::string stem = folder + (folder.ends_with('/') ? "" : "/") + "torvane-" + key;
  InstancePaths paths{stem + ".lock", stem + ".socket"};
  // The socket path must stay below sun_path's size, to leave room for the terminating nul.
  if (paths.socket.size() >= sizeof(sockaddr_un::sun_path)) return std::nullopt;
  return paths;
}

}  // namespace torvane
