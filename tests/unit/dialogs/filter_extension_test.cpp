/*
 * Checks extensionOf. It takes the first pattern after the bar and trims the spaces around it. It
 * returns what follows *. only when that is a plain extension. A bare *, *.*, a pattern with a
 * name, a wildcard in the extension, and a filter with no patterns all give the fallback.
 */
#include <gtest/gtest.h>

#include "dialogs/common_dialog.h"

namespace torvane {
namespace {

TEST(FilterExtension, IsTheFirstPatternsOrTheFallback) {
  const struct {
    const char* filter;
    const char* extension;
  } cases[] = {
      {"png(*.png)|*.png", "png"},           {"bmp(*.bmp)|*.bmp", "bmp"},
      {"Pictures|*.jpg;*.bmp;*.gif", "jpg"}, {"Pictures| *.gif ;*.bmp", "gif"},
      {"All files|*", "fallback"},           {"All files|*.*", "fallback"},
      {"Some|name.*", "fallback"},           {"Odd|*.p?g", "fallback"},
      {"No patterns", "fallback"},           {"", "fallback"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(extensionOf(QString::fromUtf8(c.filter), QStringLiteral("fallback")),
              QString::fromUtf8(c.extension))
        << c.filter;
  }
}

}  // namespace
}  // namespace torvane
