#pragma once

#include "text_layout.h"

#include <string>

// The box of a laid-out text's glyph points (underlines included) in axes
// turned by `degrees`, relative to the insertion point; inverted
// (+-99999999999) when nothing is drawn.
DrawingRect glyphBoxInFrame(const GlyphTable& table, const std::wstring& text, const TextLayout& layout,
                            double degrees);

// How a text that fills a span between two points is laid out: turned from
// its insertion point towards the span's end (spanX, spanY: relative, in
// drawing axes) and scaled, or with keepHeight only stretched along the
// baseline, until its glyphs end there. `natural` is the layout the text's
// own values give; `first` its first shown character and `height` its height,
// whose first-glyph offsets follow the stretch. A span of no length or a text
// without glyphs keeps the natural layout.
TextLayout layoutAlongSpan(const GlyphTable& table, const std::wstring& text, const TextLayout& natural,
                           wchar_t first, double height, double spanX, double spanY, bool keepHeight);
