/*
 * Keeps string values in an INI file through QSettings, with the key as group and the name as
 * entry. Each operation opens its own QSettings on the path SettingsFile gives at that moment, so
 * a redirected file takes effect from the next call. Operations that change the file sync before
 * they return.
 */
#include "platform/settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <cstdlib>

#include "platform/files.h"

namespace mirn::settings {
namespace {

std::string g_file;

// "\\MirnMenu\\HistoryFile" and "MirnMenu\\HistoryFile" are one key.
QString Group(const std::string& key) {
  QString g = QString::fromStdString(files::WithoutSlash(files::NormalizePath(key)));
  while (g.startsWith('/')) g.remove(0, 1);
  return g;
}

// Works without a copy or move, which QSettings does not allow, because the object is built
// directly in the caller's variable.
QSettings Open() { return QSettings(QString::fromStdString(SettingsFile()), QSettings::IniFormat); }

}  // namespace

// The first that is not empty wins: the path set by SetSettingsFile, the environment variable,
// then the per-user configuration directory.
std::string SettingsFile() {
  if (!g_file.empty()) return g_file;
  if (const char* env = std::getenv("MIRN_SETTINGS_FILE"); env && *env) return env;
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (base.isEmpty()) base = QDir::homePath() + "/.config";
  return (base + "/MirnKT3/registry.ini").toStdString();
}

void SetSettingsFile(const std::string& path) { g_file = path; }

std::optional<std::string> Read(const std::string& key, const std::string& name) {
  QSettings s = Open();
  s.beginGroup(Group(key));
  QString n = QString::fromStdString(name);
  // Tells a missing value (nullopt) from one stored as an empty string.
  if (!s.contains(n)) return std::nullopt;
  return s.value(n).toString().toStdString();
}

bool Write(const std::string& key, const std::string& name, const std::string& value) {
  QSettings s = Open();
  s.beginGroup(Group(key));
  s.setValue(QString::fromStdString(name), QString::fromStdString(value));
  s.endGroup();
  // Writes to disk now; the status read next then covers file errors as well.
  s.sync();
  return s.status() == QSettings::NoError;
}

bool DeleteValue(const std::string& key, const std::string& name) {
  QSettings s = Open();
  s.beginGroup(Group(key));
  QString n = QString::fromStdString(name);
  bool had = s.contains(n);
  s.remove(n);
  s.endGroup();
  s.sync();
  return had;
}

bool KeyExists(const std::string& key) {
  QSettings s = Open();
  const QString g = Group(key);
  for (const QString& k : s.allKeys())
    if (k.startsWith(g + "/")) return true;
  return false;
}

bool DeleteKey(const std::string& key) {
  QSettings s = Open();
  bool had = KeyExists(key);
  // Removes the values of the key and of all keys below it.
  s.remove(Group(key));
  s.sync();
  return had;
}

std::vector<std::string> ValueNames(const std::string& key) {
  QSettings s = Open();
  s.beginGroup(Group(key));
  std::vector<std::string> out;
  for (const QString& k : s.childKeys()) out.push_back(k.toStdString());
  return out;
}

}  // namespace mirn::settings
