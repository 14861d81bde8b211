#pragma once

// A printed page's picture drawn in bands of a given height, and how it
// differs from the picture of one pass, for the tests that check the bands
// join without a seam.
#include "print_picture.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstring>

// GL. The page picture of the view drawn in bands of bandRows rows.
inline QImage pagePictureInBands(COpenGLView& view, int pageWidth, int pageHeight, int bandRows)
{
    PagePicture picture(bandRows);
    EXPECT_TRUE(picture.begin(view, pageWidth, pageHeight, false));
    for (int band = 0; band < picture.bandCount(); ++band)
        EXPECT_TRUE(picture.renderBand(view, band)) << band;
    PageRect target;
    return picture.finish(view, target);
}

// Pixels of a banded picture that differ from the whole one, and those of
// them whose colour is nowhere within a pixel of the place in the whole one
// (a seam, a gap, a dash out of phase, a clip box in the wrong place).
struct BandDifference {
    int differing = 0;
    int unexplained = 0;
};

inline BandDifference compareWithWhole(const QImage& banded, const QImage& whole)
{
    BandDifference d;
    for (int y = 0; y < whole.height(); ++y) {
        if (std::memcmp(banded.constScanLine(y), whole.constScanLine(y), whole.bytesPerLine()) == 0)
            continue;
        for (int x = 0; x < whole.width(); ++x) {
            const QRgb colour = banded.pixel(x, y);
            if (colour == whole.pixel(x, y))
                continue;
            ++d.differing;
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    near |= whole.valid(x + dx, y + dy) && whole.pixel(x + dx, y + dy) == colour;
            d.unexplained += near ? 0 : 1;
        }
    }
    return d;
}
