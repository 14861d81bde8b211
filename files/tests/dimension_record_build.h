#pragma once

// A DIMENSION record written as pairs, read and built as the reader builds it
// in the "Standard" style (text height 2.5, gap 0.625).

#include "dimension.h"
#include "dxf_entity_builders.h"
#include "dxf_record_fixtures.h"
#include "glyph_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using DimensionPairs = std::vector<std::pair<int, const char*>>;

inline EntityHandle<mmDimension> readAndBuildDimension(const DimensionPairs& pairs)
{
    DxfPairText text;
    text.pairs({{0, "DIMENSION"}, {8, "0"}});
    for (const auto& [code, value] : pairs)
        text(code, value);
    const ReadOne one(text.str());
    EXPECT_TRUE(one.read);
    const DimStyle style = DimStyle::makeStandard(0);
    const mmObject attributes;
    DxfBuildSettings settings;
    settings.glyphs = &glyphTable();
    return buildDxfDimension(one.geometry.dimension, attributes, &style, 0, settings);
}
