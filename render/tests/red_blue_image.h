#pragma once

// What the raster tests share: a view whose raster settings are valid and a
// tiny image file of two known colours.
#include "opengl_view.h"

#include <fstream>
#include <string>

// The active view of the active drawing window: raster settings are valid.
class ActiveView : public COpenGLView {
public:
    bool isActiveViewOfFrame() const override { return true; }
};

// A 2 x 1 BMP file, a red pixel then a blue one.
inline void writeRedBlueBmp(const std::string& path)
{
    const unsigned char bytes[62] = {
        'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, // file header
        40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0,
        0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // information header
        20, 20, 230, 230, 20, 20, 0, 0,                            // blue, green, red; the row padded to 4
    };
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}
