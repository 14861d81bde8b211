#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One item of extended data that an extension module attached to an entity.
// Only the value field that the kind names is meaningful. Modules see this
// record through the entity proxies, so its layout is part of their ABI.
struct ObjectExtData {
    enum Kind : int { Int = 0, Long = 1, Double = 2, String = 3, StringList = 4 };

    int itemId = 0;
    int kind = Int;
    std::wstring name;
    int intValue = 0;
    std::int64_t longValue = 0;
    double doubleValue = 0.0;
    std::wstring stringValue;
    std::vector<std::wstring> stringList;
    bool flag = false;
};
