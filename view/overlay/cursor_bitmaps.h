#pragma once

// The two cursors the uncached overlay draws as bitmaps: one bit per pixel,
// rows of three bytes, bottom row first (unpack alignment 1).
struct CursorBitmap {
    int width;
    int height;
    int originX; // the cursor's pixel, from the bitmap's left
    int originY; // and from its bottom
    const unsigned char* bits;
};

// An open hand of 24 x 22 pixels centred on the cursor.
const CursorBitmap& panCursorBitmap();
// A magnifying glass of 24 x 20 pixels with its lens on the cursor and a plus
// and a minus sign to its right.
const CursorBitmap& zoomCursorBitmap();
