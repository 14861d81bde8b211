#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A text style as a drawing file gives it. Texts are drawn with the program's
// own glyph table whatever the font; the font names are kept so that a saved
// file names the fonts it was read with.
struct TextStyle {
    std::wstring name;
    std::int16_t flags = 0;           // file flags: 4 vertical, 1 shape file
    double fixedHeight = 0.0;         // 0: each text gives its height
    double widthFactor = 1.0;
    double obliqueAngle = 0.0;        // degrees
    std::int16_t generationFlags = 0; // 2 backward, 4 upside down
    double lastHeight = 2.5;
    std::wstring fontFile;
    std::wstring bigFontFile;
    std::wstring fontFamily;          // a TrueType font's family name; empty when none
    std::int32_t fontFlags = 0;       // its italic, bold, charset and pitch bits
};

// The text styles of a drawing in the order they were read. Names are unique
// ignoring the case of A to Z.
class TextStyleTable {
public:
    // Adds the style unless it has no name or one of the same name is held;
    // true when added.
    bool add(TextStyle style);
    // The style of that name, ignoring case; null when none.
    const TextStyle* find(std::wstring_view name) const;
    // The style a text of that name is drawn with: that one, else
    // Standard, as other programs draw a text whose style is missing; null
    // when neither is held.
    const TextStyle* drawnWith(std::wstring_view name) const;
    const std::vector<TextStyle>& styles() const { return styles_; }
    void clear() { styles_.clear(); }

private:
    std::vector<TextStyle> styles_;
};

// Whether the name is the style every file has, "Standard" in any case; an
// empty name stands for it too.
bool isStandardTextStyle(std::wstring_view name);
