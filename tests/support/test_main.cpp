// main() of every test executable: a headless QApplication, then GoogleTest
// over the cases of the program it was started as.
// Settings go to a file of this run unless MIRN_SETTINGS_FILE names one, so
// no test touches the user's own settings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_programs.h"

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::string settingsFile;
  if (const char* env = std::getenv("MIRN_SETTINGS_FILE"); !env || !*env) {
    settingsFile = (std::filesystem::temp_directory_path() /
                    ("mirn-test-settings-" + std::to_string(::getpid()) + ".ini"))
                       .string();
    ::setenv("MIRN_SETTINGS_FILE", settingsFile.c_str(), 1);
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("MirnKT3XC");
  ::testing::InitGoogleTest(&argc, argv);
  int rc = mirn::test::KeepProgramCases(argv[0]) ? RUN_ALL_TESTS() : 1;
  if (!settingsFile.empty()) {
    std::error_code ec;
    std::filesystem::remove(settingsFile, ec);
  }
  return rc;
}
