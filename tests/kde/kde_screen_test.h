#pragma once

#include <gtest/gtest.h>

#include "kde/kde_session.h"

namespace torvane::e2e {

// A KDE test that reads the screen through KWin's screenshot interface: skipped, saying why,
// where the session's KWin offers none.
class KdeScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::optional<std::string> why = kwinOffersNoScreenshots()) GTEST_SKIP() << *why;
  }
};

}  // namespace torvane::e2e
