#pragma once

// DXF text of a LAYER table record and a LINE on a layer, for the small
// drawings the layer-state display tests open.

#include <string>

inline std::string layerRecord(const char* name, int flags)
{
    return std::string("  0\nLAYER\n  2\n") + name + "\n 70\n" + std::to_string(flags) +
           "\n 62\n7\n  6\nCONTINUOUS\n";
}

inline std::string lineRecord(const char* layer, double x0, double y0, double x1, double y1)
{
    return std::string("  0\nLINE\n  8\n") + layer + "\n 10\n" + std::to_string(x0) + "\n 20\n" +
           std::to_string(y0) + "\n 11\n" + std::to_string(x1) + "\n 21\n" + std::to_string(y1) + "\n";
}
