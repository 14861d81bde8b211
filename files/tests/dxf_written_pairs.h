#pragma once

// Reading back what a DXF writer produced: the bytes as group pairs.

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

struct WrittenPair {
    int code = 0;
    std::string value;

    bool operator==(const WrittenPair& other) const { return code == other.code && value == other.value; }
};

// Splits CR LF lines into pairs; a line end other than CR LF fails the split
// (empty result), so tests also check how lines end.
inline std::vector<WrittenPair> splitWrittenPairs(std::string_view bytes)
{
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find("\r\n");
        if (end == std::string_view::npos)
            return {};
        const std::string_view line = bytes.substr(0, end);
        if (line.find('\r') != std::string_view::npos || line.find('\n') != std::string_view::npos)
            return {};
        lines.emplace_back(line);
        bytes.remove_prefix(end + 2);
    }
    if (lines.size() % 2 != 0)
        return {};
    std::vector<WrittenPair> pairs;
    for (std::size_t i = 0; i < lines.size(); i += 2)
        pairs.push_back({std::atoi(lines[i].c_str()), lines[i + 1]});
    return pairs;
}

// Position of the first pair with the code and value at or after from; -1
// when there is none.
inline long findPair(const std::vector<WrittenPair>& pairs, int code, std::string_view value, std::size_t from = 0)
{
    for (std::size_t i = from; i < pairs.size(); ++i) {
        if (pairs[i].code == code && pairs[i].value == value)
            return static_cast<long>(i);
    }
    return -1;
}

// The pairs of the record that starts at position start (up to the next
// group-0 pair).
inline std::vector<WrittenPair> recordAt(const std::vector<WrittenPair>& pairs, long start)
{
    std::vector<WrittenPair> record;
    if (start < 0)
        return record;
    for (std::size_t i = static_cast<std::size_t>(start); i < pairs.size(); ++i) {
        if (i != static_cast<std::size_t>(start) && pairs[i].code == 0)
            break;
        record.push_back(pairs[i]);
    }
    return record;
}

// The value of the first pair with the code in the record; empty when none.
inline std::string valueOf(const std::vector<WrittenPair>& record, int code)
{
    for (const WrittenPair& pair : record) {
        if (pair.code == code)
            return pair.value;
    }
    return {};
}

inline int countPairs(const std::vector<WrittenPair>& pairs, int code, std::string_view value)
{
    int count = 0;
    for (const WrittenPair& pair : pairs)
        count += pair.code == code && pair.value == value ? 1 : 0;
    return count;
}

// The first record of the type whose group-2 value is the name; empty when
// there is none.
inline std::vector<WrittenPair> findRecord(const std::vector<WrittenPair>& pairs, std::string_view type,
                                           std::string_view name)
{
    for (long at = findPair(pairs, 0, type); at >= 0; at = findPair(pairs, 0, type, static_cast<std::size_t>(at) + 1)) {
        std::vector<WrittenPair> record = recordAt(pairs, at);
        if (valueOf(record, 2) == name)
            return record;
    }
    return {};
}
