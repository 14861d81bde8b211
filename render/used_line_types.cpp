/*
 * Hands every caller the same map, created empty on first use.
 */
#include "used_line_types.h"

std::map<int, int>& usedLineTypes()
{
    static std::map<int, int> used;
    return used;
}
