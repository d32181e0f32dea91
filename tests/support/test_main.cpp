// main() of every test executable: a headless QApplication, then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  QApplication::setApplicationName("MirnKT3XC");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
