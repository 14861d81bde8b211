/*
 * Turns two cursor pictures, written as text rows, into packed bit arrays and hands them out with
 * their size and origin. Each accessor packs its picture on the first call and keeps the result in
 * function statics, so later calls return the same object. The returned reference and its bit
 * pointer stay valid until the program's statics are destroyed.
 */
#include "cursor_bitmaps.h"

#include <array>
#include <cstddef>

namespace {

// Rows as drawn, top row first; '#' sets a bit.
template <std::size_t Rows>
std::array<unsigned char, Rows * 3> packRows(const char* const (&rows)[Rows])
{
    std::array<unsigned char, Rows * 3> bits{};
    for (std::size_t r = 0; r < Rows; ++r) {
        // The first '#' of the pan picture, at r = 0 and x = 10, lands in row 21, byte 64, as bit
        // 0x20.
        const std::size_t row = Rows - 1 - r; // bottom row first
        // The terminator test lets a row shorter than 24 characters leave its remaining bits
        // clear.
        for (std::size_t x = 0; x < 24 && rows[r][x] != '\0'; ++x) {
            if (rows[r][x] == '#')
                bits[row * 3 + x / 8] |= static_cast<unsigned char>(0x80u >> (x % 8));
        }
    }
    return bits;
}

constexpr const char* PanRows[22] = {
    "          ##            ",
    "      ## #  # ##        ",
    "     #  ##  ##  #       ",
    "     #  ##  ##  # #     ",
    "     #  ##  ##  ## #    ",
    "     #  ##  ##  ## #    ",
    "     #  ##  ##  ## #    ",
    "  ## #  ##  ##  ## #    ",
    " #  ##  ##  ##  ## #    ",
    " #   #           # #    ",
    " #   #             #    ",
    "  #  #             #    ",
    "  #                #    ",
    "   #               #    ",
    "   #               #    ",
    "    #             #     ",
    "    #             #     ",
    "     #           #      ",
    "     #           #      ",
    "      #          #      ",
    "      ############      ",
    "                        ",
};

constexpr const char* ZoomRows[20] = {
    "     ######             ",
    "   ##      ##      #    ",
    "  #          #     #    ",
    " #            #  #####  ",
    " #            #    #    ",
    "#              #   #    ",
    "#              #        ",
    "#              #        ",
    "#              #        ",
    "#              #        ",
    "#              #        ",
    " #            #  #####  ",
    " #            #         ",
    "  #          #          ",
    "   ##      ####         ",
    "     ######  ###        ",
    "              ###       ",
    "               ###      ",
    "                ###     ",
    "                 ##     ",
};

} // namespace

const CursorBitmap& panCursorBitmap()
{
    static const auto bits = packRows(PanRows);
    // Keeps a pointer into bits, which must therefore be static too.
    static const CursorBitmap bitmap{24, 22, 12, 11, bits.data()};
    return bitmap;
}

const CursorBitmap& zoomCursorBitmap()
{
    static const auto bits = packRows(ZoomRows);
    // The lens fills columns 0 to 15 and, from the bottom, rows 4 to 19, hence the origin (8, 12).
    static const CursorBitmap bitmap{24, 20, 8, 12, bits.data()};
    return bitmap;
}
