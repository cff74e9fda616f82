// The main of the suites that talk to their desktop over D-Bus (KDE, GNOME), which wants an
// application object first.
#include <gtest/gtest.h>

#include <QCoreApplication>

// ctest's code for a run that tested nothing: every test it ran was skipped, each saying why.
constexpr int kAllSkipped = 77;

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int failed = RUN_ALL_TESTS();
  const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
  if (failed == 0 && run.successful_test_count() == 0 && run.skipped_test_count() > 0) {
    return kAllSkipped;
  }
  return failed;
}
