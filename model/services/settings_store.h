#pragma once

#include <optional>
#include <string>

// The per-user settings: $XDG_CONFIG_HOME/Tarvex/Tarvex.ini, group [General].
// Keys are UTF-8. A known value keeps one spelling whatever case the caller
// uses ("AUTOSAVEINTERVAL" names autoSaveInterval), as the values were once
// matched without regard to case. Numbers are stored as numbers; a stored
// text that does not convert reads as missing. Works without a
// QCoreApplication.
namespace settings {

bool contains(const std::string& key);

std::optional<int> readInt(const std::string& key);
std::optional<double> readDouble(const std::string& key);
std::optional<std::string> readString(const std::string& key);

// False when the file cannot be written.
bool writeInt(const std::string& key, int value);
bool writeDouble(const std::string& key, double value);
bool writeString(const std::string& key, const std::string& value);

} // namespace settings
