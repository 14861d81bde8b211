// SOLID and TRACE faces drawn filled: in model space and through block
// references, turned and nested.
#include "block.h"
#include "block_ref.h"
#include "poly_mesh.h"
#include "pooled_entity.h"
#include "render_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace {

constexpr int Red = rgbOf(255, 0, 0);

EntityHandle<mmPolyMesh> redFace(std::int8_t kind, const mmPoint (&corners)[4])
{
    auto face = makeFilledFace(kind, corners);
    face->shown = true;
    face->color = Red;
    face->colorSetting = 1;
    return face;
}

class FilledFaceRender : public RenderTest {
protected:
    // World (x, y) is pixel (128 + x, 128 - y).
    std::uint32_t at(const Picture& picture, double x, double y) const
    {
        return picture.rgb(128 + static_cast<int>(x), 128 - static_cast<int>(y));
    }

    EntityHandle<mmBlockRef> reference(const std::wstring& block, double x, double y, double angle)
    {
        auto ref = makePooledEntity<mmBlockRef>();
        ref->shown = true;
        ref->setInsertionPoint(x, y, 0.0);
        EXPECT_TRUE(ref->setBlockByName(block, drawing_.model.blocks, nullptr, 1.0f));
        ref->rotate(mmPoint(x, y, 0.0), angle, ViewContext{});
        ref->updateGrips();
        ref->updateExtent();
        return ref;
    }
};

// Corners 1, 2, 3, 4 of a square run round it as 1, 2, 4, 3: the whole
// square is filled, also next to the middles of its sides, where a bow tie
// would leave it empty.
TEST_F(FilledFaceRender, ASolidInModelSpaceFillsItsWholeOutline)
{
    const mmPoint square[4] = {{-50, -50, 0}, {50, -50, 0}, {-50, 50, 0}, {50, 50, 0}};
    auto face = redFace(mmPolyMesh::FilledSolid, square);
    face->id = drawing_.model.nextEntityId();
    AddEntity(drawing_.model, face);
    renderDirect(view_);
    Picture picture(gl_);
    const std::pair<int, int> inside[] = {{0, 0}, {-45, 0}, {45, 0}, {0, -45}, {0, 45}};
    for (const auto& [x, y] : inside)
        EXPECT_EQ(at(picture, x, y), 0xFF0000u) << x << ", " << y;
    EXPECT_EQ(at(picture, -80, 80), White);
}

// A bar 40 by 10 along x in block S; S placed turned a quarter turn, and
// again inside a block placed turned a quarter turn more.
TEST_F(FilledFaceRender, ASolidInABlockIsFilledWhereTheReferencePlacesIt)
{
    auto bar = std::make_shared<mmBlock>(L"S", 0, 0.0, 0.0, 0.0);
    const mmPoint corners[4] = {{0, 0, 0}, {40, 0, 0}, {0, 10, 0}, {40, 10, 0}};
    bar->addObject(redFace(mmPolyMesh::FilledTrace, corners));
    drawing_.model.blocks[0] = bar;

    auto turned = reference(L"S", 30.0, -40.0, 90.0);
    turned->id = drawing_.model.nextEntityId();
    AddEntity(drawing_.model, turned);

    auto outer = std::make_shared<mmBlock>(L"Outer", 1, 0.0, 0.0, 0.0);
    outer->addObject(reference(L"S", 0.0, 0.0, 90.0));
    drawing_.model.blocks[1] = outer;
    auto nested = reference(L"Outer", -60.0, 20.0, 90.0);
    nested->id = drawing_.model.nextEntityId();
    AddEntity(drawing_.model, nested);

    renderDirect(view_);
    Picture picture(gl_);
    // Turned: x 20 to 30, y -40 to 0.
    EXPECT_EQ(at(picture, 25, -5), 0xFF0000u);
    EXPECT_EQ(at(picture, 25, -35), 0xFF0000u);
    EXPECT_EQ(at(picture, 50, -35), White) << "drawn unturned";
    // Turned twice: x -100 to -60, y 10 to 20.
    EXPECT_EQ(at(picture, -95, 15), 0xFF0000u);
    EXPECT_EQ(at(picture, -65, 15), 0xFF0000u);
    EXPECT_EQ(at(picture, -55, 25), White) << "drawn turned once";
}

} // namespace
