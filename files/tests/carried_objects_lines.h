#pragma once

// The summary lines the carried-objects tests print with ezdxf (groups,
// views, "order <record>\t<entity> | ...", "entity xdata <entity> ...")
// without what the open named.

#include <sstream>
#include <string>
#include <vector>

// Whether the open named the kind as not read or not kept.
inline bool namedKind(const std::string& kind, const std::string& named)
{
    return named.find(" " + kind) != std::string::npos || named.rfind(kind, 0) == 0;
}

// Whether the open's list ("2 GROUP, 1 VIEW (damaged); 1 XRECORD") has an
// item of the kind: "N KIND", or with words after it. Kinds that merely
// hold its name (ACDBDETAILVIEWSTYLE for VIEW) are not it.
inline bool listNamesKind(std::string list, const std::string& kind)
{
    for (char& c : list)
        if (c == ';')
            c = ',';
    std::istringstream items(list);
    for (std::string item; std::getline(items, item, ',');) {
        std::istringstream words(item);
        std::string count, first;
        if ((words >> count >> first) && first == kind)
            return true;
    }
    return false;
}

// Whether the line begins with the lower-case prefix, in either case.
inline bool startsWithEitherCase(const std::string& line, const std::string& prefix)
{
    if (line.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char lower = prefix[i];
        const char upper = lower >= 'a' && lower <= 'z' ? static_cast<char>(lower - 'a' + 'A') : lower;
        if (line[i] != lower && line[i] != upper)
            return false;
    }
    return true;
}

// The lines without entities of kinds the open named (given in capitals):
// they leave the draw order, and their extended data goes with them.
inline std::vector<std::string> withoutNamedKinds(const std::vector<std::string>& lines, const std::string& names)
{
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        if (startsWithEitherCase(line, "entity xdata ")) {
            const std::string rest = line.substr(13);
            if (!namedKind(rest.substr(0, rest.find_first_of("/ ")), names))
                kept.push_back(line);
            continue;
        }
        const std::size_t tab = line.find('\t');
        if (!startsWithEitherCase(line, "order ") || tab == std::string::npos) {
            kept.push_back(line);
            continue;
        }
        std::string out = line.substr(0, tab + 1);
        std::istringstream items(line.substr(tab + 1));
        bool first = true;
        for (std::string item; std::getline(items, item, '|');) {
            while (!item.empty() && item.front() == ' ')
                item.erase(item.begin());
            while (!item.empty() && item.back() == ' ')
                item.pop_back();
            if (namedKind(item.substr(0, item.find('/')), names))
                continue;
            out += (first ? "" : " | ") + item;
            first = false;
        }
        kept.push_back(out);
    }
    return kept;
}
