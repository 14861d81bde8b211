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

class DrawingData;
class GlyphTable;
class mmBlock;
class mmBlockRef;
class mmDimension;

// What decides a dimension's picture and look.
struct DimensionLook {
    std::array<double, 21> points{}; // P0 to P6, x y z each
    std::array<double, 6> sizes{};   // the style cache
    std::vector<std::wstring> texts; // override, shown text, style overrides
    std::vector<double> numbers;     // the style overrides' numbers and codes
    std::array<std::int32_t, 12> settings{};

    static DimensionLook of(const mmDimension& dimension);
    // Whether the dimension looks as this says, without copying its values
    // (asked on every draw).
    bool matches(const mmDimension& dimension) const;
    bool operator==(const DimensionLook& other) const = default;
};

struct DimensionFileBlock {
    std::shared_ptr<const mmBlock> block; // its entities relative to its base point
    DimensionLook asRead;
    // The block's entities placed as the file places them (at the origin):
    // what the dimension draws, picks, snaps and prints while it is unchanged,
    // so what shows is what its file drew and what a save writes back.
    EntityHandle<mmBlockRef> picture;
    // Where the file inserts the block (DXF 12): a dimension copied or kept
    // in a block may have a block drawn elsewhere, moved into place by it.
    mmPoint insertion;
};

// Keeps block (null: nothing) as the one the dimension's file drew it with,
// inserted at insertion, the dimension as it is now being as it was read; its
// texts are laid out with the glyph table. The dimension's extents become the
// block's.
void keepFileBlock(mmDimension& dimension, std::shared_ptr<const mmBlock> block, const mmPoint& insertion,
                   const GlyphTable* glyphs, float greyLevel);

// The picture of the block the dimension's file gave it while the dimension
// is as it was read; null once it changed or when it has none.
mmBlockRef* unchangedFilePicture(const mmDimension& dimension);

// The picture's entities take the colours, widths and visibility of their
// layers (a dimension without one is left as it is).
void applyFileBlockLayers(const mmDimension& dimension, const DrawingData& drawing);

// The block the dimension's file gave it while the dimension is as it was
// read; null once it changed or when it has none.
const mmBlock* unchangedFileBlock(const mmDimension& dimension);
