#pragma once

// The block a file drew a dimension with, kept to be written back as read
// while the dimension stays as it was read: any edit (a transform, a grip, a
// property, a style, its text) shows in the values below and the dimension
// is then drawn anew.

#include "point.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class mmBlock;
class mmDimension;

// What decides a dimension's picture and look.
struct DimensionLook {
    std::array<double, 21> points{}; // P0 to P6, x y z each
    std::array<double, 6> sizes{};   // the style cache
    std::vector<std::wstring> texts; // override, shown text, style overrides
    std::vector<double> numbers;     // the style overrides' numbers and codes
    std::array<std::int32_t, 12> settings{};

    static DimensionLook of(const mmDimension& dimension);
    bool operator==(const DimensionLook& other) const = default;
};

struct DimensionFileBlock {
    std::shared_ptr<const mmBlock> block; // its entities relative to its base point
    DimensionLook asRead;
};

// Keeps block (null: nothing) as the one the dimension's file drew it with,
// the dimension as it is now being as it was read.
void keepFileBlock(mmDimension& dimension, std::shared_ptr<const mmBlock> block);

// The block the dimension's file gave it while the dimension is as it was
// read; null once it changed or when it has none.
const mmBlock* unchangedFileBlock(const mmDimension& dimension);
