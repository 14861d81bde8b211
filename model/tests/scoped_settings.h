#pragma once

#include "frame_services.h"
#include "linetype_table.h"

#include <utility>
#include <vector>

// Replaces the linetype table for the scope with the given records (the
// fixed ones included), published; the previous table comes back after.
class ScopedLineTypeTable {
public:
    explicit ScopedLineTypeTable(std::vector<LineType> records) : saved_(masterLineTypes())
    {
        masterLineTypes() = std::move(records);
        publishLineTypes();
    }
    ~ScopedLineTypeTable()
    {
        masterLineTypes() = saved_;
        publishLineTypes();
    }
    ScopedLineTypeTable(const ScopedLineTypeTable&) = delete;
    ScopedLineTypeTable& operator=(const ScopedLineTypeTable&) = delete;

private:
    std::vector<LineType> saved_;
};

// Sets the line-weight display for the scope.
class ScopedLineWeightDisplay {
public:
    explicit ScopedLineWeightDisplay(bool on) : saved_(displaySettings().lineWeightDisplay)
    {
        displaySettings().lineWeightDisplay = on;
    }
    ~ScopedLineWeightDisplay() { displaySettings().lineWeightDisplay = saved_; }
    ScopedLineWeightDisplay(const ScopedLineWeightDisplay&) = delete;
    ScopedLineWeightDisplay& operator=(const ScopedLineWeightDisplay&) = delete;

private:
    bool saved_;
};
