#include <gtest/gtest.h>

#include <cstdlib>

#include "x11/x11_palette_driver.h"

namespace torvane::e2e {
namespace {

// The program as the Debian package installs it, unpacked by scripts/check-package.sh: the
// launcher in usr/games finds its library in usr/lib/torvane and shows the frozen desktop with
// the palette on it.
TEST(InstalledPackage, FindsItsLibraryAndShowsTheFrozenPicture) {
  const char* installed = std::getenv("TORVANE_INSTALLED_BINARY");
  if (!installed) GTEST_SKIP() << "run by scripts/check-package.sh";
  XSession x;
  X11PaletteDriver driver(x, {}, installed);  // throws unless the picture and palette show
  EXPECT_FALSE(driver.process().waitForExit(std::chrono::milliseconds(500)));
}

}  // namespace
}  // namespace torvane::e2e
