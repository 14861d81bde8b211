// A layout printed in bands of rows: each viewport's box and the clip of a
// viewport clipped by a polyline land where one pass puts them, and the
// lines through them run on across the band edges.
#include "banded_picture.h"
#include "notched_sheet_fixture.h"
#include "pooled_entity.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A 125 x 125 mm sheet at 2 pixels per millimetre with two viewports on
// model space full of crossing lines: a plain one and one clipped by a
// notched polyline. Printed on a 1000 x 1000 page, 8 picture pixels per
// sheet pixel.
class PrintedLayoutBands : public NotchedSheetTest {
protected:
    void SetUp() override
    {
        NotchedSheetTest::SetUp();
        if (IsSkipped())
            return;
        notchedViewport();
        auto plain = makePooledEntity<mmViewport>();
        for (int i : FrameCorners)
            plain->addPoint(mmPoint(x0_ + Notched[i][0], y0_ + 64.0 + Notched[i][1] / 2.0, 0));
        plain->viewportIndex = layout_->appendViewport(add(plain));

        // Model space: a lattice of slanted lines wider than any view of it.
        for (int i = -60; i <= 60; ++i) {
            auto across = makeShownLine(-3000.0, i * 50.0, 3000.0, i * 50.0 + 700.0, 0xFF0000, 1);
            across->id = drawing_.model.nextEntityId();
            AddEntity(drawing_.model, across);
            auto down = makeShownLine(i * 50.0, -3000.0, i * 50.0 + 300.0, 3000.0, 0x00A000, 1);
            down->id = drawing_.model.nextEntityId();
            AddEntity(drawing_.model, down);
        }
        // Paper space: a diagonal over the whole sheet.
        add(makeShownLine(x0_ - 20.0, y0_ - 20.0, x0_ + 110.0, y0_ + 120.0, 0, 1));
    }
};

TEST_F(PrintedLayoutBands, ViewportsAndTheirClipLandWhereOnePassPutsThem)
{
    const QImage whole = pagePictureInBands(view_, 1000, 1000, 1000);
    ASSERT_EQ(whole.size(), QSize(1000, 1000));
    // Both viewports show the lattice: blue and green in their boxes.
    int blue = 0;
    int green = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x) {
            const QRgb c = whole.pixel(x, y);
            blue += qBlue(c) > 200 && qRed(c) < 50 && qGreen(c) < 50;
            green += qGreen(c) > 120 && qRed(c) < 50 && qBlue(c) < 50;
        }
    EXPECT_GT(blue, 2000);
    EXPECT_GT(green, 2000);
    for (const int rows : {PagePicture::BandRows, 37}) {
        const QImage banded = pagePictureInBands(view_, 1000, 1000, rows);
        ASSERT_EQ(banded.size(), whole.size()) << rows;
        const BandDifference d = compareWithWhole(banded, whole);
        EXPECT_LT(d.differing, 20) << "bands of " << rows << " rows";
        EXPECT_EQ(d.unexplained, 0) << "bands of " << rows << " rows";
    }
}

} // namespace
