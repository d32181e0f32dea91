#pragma once
// The settings store in place of the registry: string values under keys such
// as "MirnMenu\HistoryFile", kept in a per-user INI file. Tests redirect the
// file with SetSettingsFile or the environment variable MIRN_SETTINGS_FILE.
#include <optional>
#include <string>
#include <vector>

namespace mirn::settings {

// The INI file in use.
std::string SettingsFile();
void SetSettingsFile(const std::string& path);  // empty: back to the default

std::optional<std::string> Read(const std::string& key, const std::string& name);
bool Write(const std::string& key, const std::string& name, const std::string& value);
bool DeleteValue(const std::string& key, const std::string& name);
bool KeyExists(const std::string& key);
bool DeleteKey(const std::string& key);
std::vector<std::string> ValueNames(const std::string& key);

}  // namespace mirn::settings
