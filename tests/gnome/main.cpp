#include <gtest/gtest.h>

#include <QCoreApplication>

// The tests' D-Bus connection wants an application object.
int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
