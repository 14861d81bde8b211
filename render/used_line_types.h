#pragma once

#include <map>

// Linetype indexes that scene passes have drawn, each mapped to itself; the
// DXF writer saves these linetypes. Entries are only ever added. UI thread.
std::map<int, int>& usedLineTypes();
