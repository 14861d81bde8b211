// A layout printed in bands of rows: each viewport's box and the clip of a
// viewport clipped by a polyline land where one pass puts them, and the
// lines through them run on across the band edges.
#include "banded_picture.h"
#include "overlay_fixture.h"

#include "polyline.h"
#include "viewport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A 125 x 125 mm sheet at 2 pixels per millimetre with two viewports on
// model space full of crossing lines: a plain one and one clipped by a
// notched polyline. Printed on a 1000 x 1000 page, 8 picture pixels per
// sheet pixel.
class PrintedLayoutBands : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        if (IsSkipped())
            return;
        layout_ = &makeSheetView(view_, 250, 250, 2.0);
        view_.updateTransforms();
        view_.onMouseMove(28, 188);
        const double x0 = view_.paperCursor.x;
        const double y0 = view_.paperCursor.y;

        auto boundary = std::make_shared<mmPolyline>();
        const double corners[][2] = {{0, 0}, {100, 0}, {100, 60}, {70, 60}, {70, 30}, {30, 30}, {30, 60}, {0, 60}};
        for (const auto& c : corners)
            boundary->addPoint(mmPoint(x0 + c[0], y0 + c[1], 0));
        boundary->closed = true;
        const int32_t boundaryId = add(boundary);
        auto clipped = std::make_shared<mmViewport>();
        for (const auto& c : {corners[0], corners[1], corners[2], corners[7]})
            clipped->addPoint(mmPoint(x0 + c[0], y0 + c[1], 0));
        clipped->clipBoundaryId = boundaryId;
        clipped->viewportIndex = layout_->appendViewport(add(clipped));

        auto plain = std::make_shared<mmViewport>();
        for (const auto& c : {corners[0], corners[1], corners[2], corners[7]})
            plain->addPoint(mmPoint(x0 + c[0], y0 + 64.0 + c[1] / 2.0, 0));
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
        add(makeShownLine(x0 - 20.0, y0 - 20.0, x0 + 110.0, y0 + 120.0, 0, 1));
    }

    int32_t add(const std::shared_ptr<mmObject>& entity)
    {
        entity->id = layout_->nextEntityId();
        entity->shown = true;
        entity->colorSetting = 7;
        entity->lineWeight = 1;
        entity->updateGrips();
        entity->updateExtent();
        AddEntity(*layout_, entity);
        return entity->id;
    }

    LayoutSpace* layout_ = nullptr;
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
