// The widths a file gives a 2D polyline go wherever the polyline goes:
// copies, clones, undo snapshots; a uniform scale scales them.

#include "entity_factory.h"
#include "polyline_builders.h"
#include "pooled_entity.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// One start and one end width per vertex, each pair for the segment that begins there: the first
// widens from 0 to 1, the second from 1 to 2. No two of the three parts are alike, so a copy that
// swaps or drops one is noticed.
PolylineWidths tapered()
{
    PolylineWidths w;
    w.constant = 0.25;
    w.start = {0.0, 1.0, 2.0};
    w.end = {1.0, 2.0, 0.0};
    return w;
}

mmPolyline widePolyline()
{
    mmPolyline polyline = makePolyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 5, 0)});
    polyline.widths.set(tapered());
    polyline.linetypeGeneration = true;
    return polyline;
}

void expectWidths(const mmPolyline& polyline, double factor, const char* how)
{
    // get returns null when there are no widths, so the pointer is checked before use. A failed
    // ASSERT leaves only this helper, and the calling test goes on.
    const PolylineWidths* w = polyline.widths.get();
    ASSERT_NE(w, nullptr) << how;
    // Exact comparison works because the factors in use are 0.5, 1 and 2, which scale these values
    // without rounding.
    EXPECT_EQ(w->constant, 0.25 * factor) << how;
    EXPECT_EQ(w->start, std::vector<double>({0.0, 1.0 * factor, 2.0 * factor})) << how;
    EXPECT_EQ(w->end, std::vector<double>({1.0 * factor, 2.0 * factor, 0.0})) << how;
    EXPECT_TRUE(polyline.linetypeGeneration) << how;
}

} // namespace

TEST(PolylineWidths, NoneCostNothingAndEmptyWidthsAreNone)
{
    mmPolyline plain = makePolyline({mmPoint(0, 0, 0), mmPoint(1, 0, 0)});
    EXPECT_EQ(plain.widths.get(), nullptr);
    EXPECT_FALSE(plain.linetypeGeneration);
    // Widths of zero everywhere are no widths.
    PolylineWidths zero;
    zero.start = {0.0, 0.0};
    zero.end = {0.0, 0.0};
    plain.widths.set(zero);
    EXPECT_EQ(plain.widths.get(), nullptr);
}

TEST(PolylineWidths, EveryWayOfCopyingKeepsThem)
{
    const mmPolyline original = widePolyline();

    const mmPolyline copied = original; // NOLINT: the copy is what is tested
    expectWidths(copied, 1.0, "copy");

    const std::unique_ptr<mmObject> clone = original.clone(nullptr, 0.0f);
    expectWidths(static_cast<const mmPolyline&>(*clone), 1.0, "clone");

    EntityPtr fromFactory;
    cloneEntity(original, fromFactory, nullptr, 0.0f);
    ASSERT_NE(fromFactory, nullptr);
    expectWidths(static_cast<const mmPolyline&>(*fromFactory), 1.0, "factory clone");

    // Undo writes a snapshot back into the live entity.
    auto live = makePooledEntity<mmPolyline>(makePolyline({mmPoint(0, 0, 0), mmPoint(1, 0, 0)}));
    ASSERT_TRUE(copyEntity(live, original, nullptr, 0.0f));
    expectWidths(*live, 1.0, "undo copy");

    // A copy owns its own widths: changing one leaves the other.
    mmPolyline changed = original;
    // Setting empty widths removes them, and the original must not notice.
    changed.widths.set(PolylineWidths());
    EXPECT_EQ(changed.widths.get(), nullptr);
    expectWidths(original, 1.0, "original after its copy changed");
}

TEST(PolylineWidths, AUniformScaleScalesThemAStretchLeavesThem)
{
    // Widths scale by the size of the factor when both axes agree in size, so -2, -2 doubles them
    // and no width turns negative. With 2 and 3 there is no single factor to apply, and they stay
    // as they were.
    struct Case {
        const char* name;
        double sx;
        double sy;
        double factor;
    };
    const Case cases[] = {
        {"double", 2.0, 2.0, 2.0},
        {"half", 0.5, 0.5, 0.5},
        {"mirrored double", -2.0, -2.0, 2.0},
        {"stretched", 2.0, 3.0, 1.0},
    };
    for (const Case& c : cases) {
        mmPolyline polyline = widePolyline();
        polyline.scale(mmPoint(0, 0, 0), c.sx, c.sy, ViewContext{});
        expectWidths(polyline, c.factor, c.name);
    }
}

TEST(PolylineWidths, MoveRotateAndMirrorLeaveThem)
{
    mmPolyline polyline = widePolyline();
    polyline.move(3, 4, ViewContext{});
    polyline.rotate(mmPoint(0, 0, 0), 30, ViewContext{});
    // The vertex order survives a mirror, so start and end widths are not swapped.
    polyline.mirror(mmPoint(0, 0, 0), mmPoint(1, 1, 0), ViewContext{});
    expectWidths(polyline, 1.0, "moved, turned, mirrored");
}
