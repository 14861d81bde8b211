#pragma once

#include "linetype_table.h"

#include <vector>

// The three named linetypes and a dashed one for as long as a test lives,
// the table before it put back after.
class ScopedDashedLineTypes {
public:
    ScopedDashedLineTypes() : saved_(masterLineTypes())
    {
        masterLineTypes() = {{L"ByLayer", L"", {}, 0.0},
                             {L"ByBlock", L"", {}, 0.0},
                             {L"Continuous", L"", {}, 0.0},
                             {L"DASHED", L"", {6.0, -4.0}, 10.0}};
        publishLineTypes();
    }
    ~ScopedDashedLineTypes()
    {
        masterLineTypes() = saved_;
        publishLineTypes();
    }
    ScopedDashedLineTypes(const ScopedDashedLineTypes&) = delete;
    ScopedDashedLineTypes& operator=(const ScopedDashedLineTypes&) = delete;

private:
    std::vector<LineType> saved_;
};
