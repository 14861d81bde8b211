#pragma once

#include <string>

// The helpers of the per-user settings (the [General] group of
// $XDG_CONFIG_HOME/Tarvex/Tarvex.ini, through settings_store.h). Failures
// are silent: writes are skipped, reads fall back to the defaults.

// Stores an integer; 0 on success, non-zero when the file cannot be written.
int writeRegistryDword(const std::string& name, int value);
// Stores a text whole (an empty text reads back as empty).
void writeRegistryString(const std::wstring& name, const std::wstring& value);
// Reads a text into result. False, with result unchanged, when the value is
// missing or does not fit a buffer of 260 characters with its terminating
// zero (259 characters at most).
bool readRegistryString(const std::wstring& name, std::wstring& result);

// A 0/1 value (dynInput, dispLineWeight, dispGridLines): any non-zero number
// reads as true; missing or unreadable reads as true and stores 1.
bool readRegistryToggle(const std::string& name);

// PointSize: the stored text as a decimal integer (leading digits with an
// optional sign; none gives 0), 4 when the value is missing.
int readPointSize();
// CursYCorr: the stored text as a real number (its leading number; none
// gives 0); fallback when the value is missing.
float readCursorYCorrection(float fallback);

// The autosave file named for recovery; empty when none (any length).
std::wstring readRecoverFile();
