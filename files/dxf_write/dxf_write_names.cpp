/*
 * Keeps the taken symbol names in folded form, so that reserving, looking up and claiming agree on
 * names that differ only in the case of A to Z.
 */
#include "dxf_write_names.h"

std::wstring dxfFoldName(const std::wstring& name)
{
    std::wstring folded = name;
    for (wchar_t& c : folded) {
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    return folded;
}

void DxfNameSet::reserve(const std::wstring& name)
{
    folded_.insert(dxfFoldName(name));
}

bool DxfNameSet::contains(const std::wstring& name) const
{
    return folded_.count(dxfFoldName(name)) != 0;
}

std::wstring DxfNameSet::claim(const std::wstring& name)
{
    const std::wstring base = name.empty() ? std::wstring(L"_") : name;
    std::wstring candidate = base;
    // With "Wall" and "WALL_2" taken, "wall" becomes "wall_3".
    for (int n = 2; contains(candidate); ++n)
        candidate = base + L"_" + std::to_wstring(n);
    reserve(candidate);
    return candidate;
}
