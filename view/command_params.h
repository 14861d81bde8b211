#pragma once

#include "point.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// The parameters the running command collects. Each command gives the
// members its own meaning; they are plain storage and outlive the command.
struct CommandParams {
    bool flag = false;   // the system-variable value step: stored in the settings
    double number = 0.0; // a real parameter (offset distance, split tolerance, helix radius)
    int count = 0;       // an integer parameter (variable kind, parts, revolutions)
    std::wstring text;   // the system-variable value step: the variable's name
    mmPoint pointA;      // base point, centre, first axis end or tangent
    mmPoint pointB;      // a second point (the middle of a three-point arc)
    std::vector<int32_t> ids; // objects collected by the command, in order
    std::set<int32_t> idSet;  // objects collected as a set (cutting edges)
};
