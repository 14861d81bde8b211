#pragma once

// The kinds an open named as not read or not kept, from its list ("12
// DIMASSOC, 3 XRECORD (damaged); 2 SHAPE"): in capitals, each named alone
// (DIMASSOC, SHAPE); an item with words after its kind ("8 ARC
// transparency", "3 XRECORD (damaged)") names none.

#include <QString>

#include <set>
#include <string>

inline std::set<std::string> namedKinds(const std::wstring& named)
{
    std::set<std::string> kinds;
    std::string item;
    const auto finish = [&] {
        const std::size_t space = item.find(' ');
        const std::string kind = space == std::string::npos ? std::string() : item.substr(space + 1);
        if (!kind.empty() && kind.find(' ') == std::string::npos)
            kinds.insert(kind);
        item.clear();
    };
    for (const char c : QString::fromStdWString(named).toUpper().toStdString()) {
        if (c == ',' || c == ';')
            finish();
        else if (c != ' ' || !item.empty())
            item += c;
    }
    finish();
    return kinds;
}
