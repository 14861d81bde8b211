/*
 * Formats into a fixed narrow buffer, cutting longer text, then widens each character.
 */
#include "coordinate_text.h"

#include <cstdio>

std::wstring coordinateText(double x, double y, double z)
{
    char text[128];
    std::snprintf(text, sizeof text, "%.4f, %.4f, %.4f", x, y, z);
    return std::wstring(text, text + std::char_traits<char>::length(text));
}
