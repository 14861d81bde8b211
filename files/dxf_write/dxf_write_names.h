#pragma once

#include <set>
#include <string>

// Symbol names in a DXF file are compared ignoring case: two layers, styles
// or blocks whose names differ only in case are one name to a reader.
class DxfNameSet {
public:
    // Marks the name taken.
    void reserve(const std::wstring& name);
    bool contains(const std::wstring& name) const;
    // The name itself when it is free, else the name with "_2", "_3" ...
    // appended, the first that is free; an empty name counts as "_". The
    // result is marked taken.
    std::wstring claim(const std::wstring& name);

private:
    std::set<std::wstring> folded_;
};

// Upper case for A to Z only, as the comparison of symbol names does.
std::wstring dxfFoldName(const std::wstring& name);
