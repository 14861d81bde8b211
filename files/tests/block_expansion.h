#pragma once

// How far references expand: the entities under a list, references' children
// included, and the deepest nesting; walked with a stack of its own so that a
// drawing nested thousands deep does not overflow the test's.

#include "block_ref.h"
#include "object.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

inline std::pair<std::size_t, int> expansion(const EntityList& entities)
{
    std::size_t count = 0;
    int deepest = 0;
    std::vector<std::pair<const EntityList*, int>> stack{{&entities, 0}};
    while (!stack.empty()) {
        const auto [list, depth] = stack.back();
        stack.pop_back();
        deepest = std::max(deepest, depth);
        for (const EntityPtr& entity : *list) {
            ++count;
            if (const auto* ref = dynamic_cast<const mmBlockRef*>(entity.get()))
                stack.push_back({&ref->children, depth + 1});
        }
    }
    return {count, deepest};
}
