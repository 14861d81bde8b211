#pragma once
// How far a string of plain characters advances at a height, glyph by glyph as
// the text layout adds it up.
#include "glyph_table.h"

#include <string>

inline double advanceOf(const std::wstring& s, double height)
{
    const GlyphTable& glyphs = glyphTable();
    double sum = 0.0;
    for (wchar_t c : s)
        sum += height * glyphFor(glyphs, static_cast<unsigned>(c)).advanceX / glyphs.glyphs['A'].blackBoxHeight;
    return sum;
}
