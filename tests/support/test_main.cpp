// main() of every test executable: a headless QApplication, then GoogleTest.
// Settings go to a file of this run unless MIRN_SETTINGS_FILE names one, so
// no test touches the user's own settings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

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
  int rc = RUN_ALL_TESTS();
  if (!settingsFile.empty()) {
    std::error_code ec;
    std::filesystem::remove(settingsFile, ec);
  }
  return rc;
}
