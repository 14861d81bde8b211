/*
 * Finds text styles by a scan in reading order. Names match when they differ only in the case of a
 * to z, whatever the locale; other letters must be equal.
 */
#include "text_style_table.h"

#include <algorithm>

namespace {

wchar_t foldAscii(wchar_t c)
{
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

bool sameName(std::wstring_view a, std::wstring_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return foldAscii(x) == foldAscii(y); });
}

} // namespace

bool TextStyleTable::add(TextStyle style)
{
    if (style.name.empty() || find(style.name))
        return false;
    // Growing the vector may move the styles, so a pointer that find returned earlier must not be
    // kept across an add.
    styles_.push_back(std::move(style));
    return true;
}

const TextStyle* TextStyleTable::find(std::wstring_view name) const
{
    for (const TextStyle& style : styles_) {
        if (sameName(style.name, name))
            return &style;
    }
    return nullptr;
}

const TextStyle* TextStyleTable::drawnWith(std::wstring_view name) const
{
    const TextStyle* style = find(name.empty() ? std::wstring_view(L"Standard") : name);
    return style ? style : find(L"Standard");
}

bool isStandardTextStyle(std::wstring_view name)
{
    return name.empty() || sameName(name, L"Standard");
}
