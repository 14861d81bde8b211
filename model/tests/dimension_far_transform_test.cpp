// Dimensions transformed far from the origin and at very small or large
// sizes show what their definition points measure, as they do at the origin.

#include "dimension.h"

#include "plan_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double Pi = 3.141592653589793;

struct Place {
    const char* name;
    double x, y, z;
};

const Place Places[] = {{"origin", 0.0, 0.0, 0.0}, {"survey", 500000.0, 5500000.0, 120.0}};

ViewContext farView()
{
    ViewContext view = planView(1.0f);
    view.glyphs = &glyphTable();
    return view;
}

// A shown dimension of the "Standard" style at the place, built. Its
// geometry: the leg (10, 0) and (8, 6) from the place (36.87 degrees), a
// length 10 along x, a circle of radius 10 around the place.
std::unique_ptr<mmDimension> makeAt(int kind, const Place& at)
{
    auto d = std::make_unique<mmDimension>();
    d->kind = static_cast<std::int16_t>(kind);
    d->initDefinitionPoints();
    const auto p = [&](double x, double y) { return mmPoint(at.x + x, at.y + y, at.z); };
    switch (kind) {
    case DimensionLinear:
    case DimensionAligned:
        d->P0 = p(0, 0);
        d->P1 = p(10, 0);
        d->P4 = p(10, 5);
        break;
    case DimensionRadius:
        d->P4 = p(0, 0);
        d->P2 = p(8, 6);
        d->P6 = p(4, 3);
        break;
    case DimensionDiameter:
        d->P4 = p(-8, -6);
        d->P2 = p(8, 6);
        d->P6 = p(0, 0);
        break;
    case DimensionAngular3Point:
        d->P2 = p(0, 0);
        d->P0 = p(10, 0);
        d->P1 = p(8, 6);
        d->P4 = p(25.3, 8.2);
        d->P6 = d->P4;
        break;
    case DimensionAngular: // the lines meet at the place
        d->P0 = p(2, 0);
        d->P1 = p(10, 0);
        d->P2 = p(4, 3);
        d->P4 = p(8, 6);
        d->P3 = p(25.3, 8.2);
        d->P6 = d->P3;
        break;
    default:
        break;
    }
    d->color = 0xFFFFFF;
    d->shown = true;
    d->applyDimStyle(DimStyle::makeStandard(0), &glyphTable(), 0.0f);
    return d;
}

enum class Op { None, Move, Rotate, Mirror };

// Scales about the place by factor twice (as SCALE typed twice), then applies
// the operation about the place.
void transform(mmDimension& d, const Place& at, double factor, Op op)
{
    const ViewContext view = farView();
    const mmPoint base(at.x, at.y, at.z);
    if (factor != 1.0) {
        d.scale(base, factor, factor, view);
        d.scale(base, factor, factor, view);
    }
    switch (op) {
    case Op::Move:
        d.move(12.345, -6.789, view);
        break;
    case Op::Rotate:
        d.rotate(base, 30.0, view);
        break;
    case Op::Mirror:
        d.mirror(base, mmPoint(at.x + 1.0, at.y + 3.0, at.z), view);
        break;
    case Op::None:
        break;
    }
}

// The same dimension's definition points moved by (-dx, -dy), built again.
std::unique_ptr<mmDimension> twinAtOrigin(const mmDimension& d, double dx, double dy)
{
    auto twin = std::make_unique<mmDimension>();
    twin->kind = d.kind;
    twin->initDefinitionPoints();
    for (auto [to, from] : {std::pair{&twin->P0, &d.P0}, {&twin->P1, &d.P1}, {&twin->P2, &d.P2}, {&twin->P3, &d.P3},
                            {&twin->P4, &d.P4}, {&twin->P6, &d.P6}})
        *to = mmPoint(from->x - dx, from->y - dy, from->z);
    twin->shown = true;
    twin->applyDimStyle(DimStyle::makeStandard(0), &glyphTable(), 0.0f);
    return twin;
}

double sweepOf(const mmArc& arc)
{
    double sweep = arc.endAngle - arc.startAngle;
    return sweep < 0.0 ? sweep + 360.0 : sweep;
}

// The vertex of an angular dimension from its definition points.
mmPoint vertexOf(const mmDimension& d)
{
    if (d.kind == DimensionAngular3Point)
        return d.P2;
    const double ux = d.P1.x - d.P0.x, uy = d.P1.y - d.P0.y;
    const double vx = d.P4.x - d.P2.x, vy = d.P4.y - d.P2.y;
    const double t = ((d.P2.y - d.P0.y) * ux - (d.P2.x - d.P0.x) * uy) / (uy * vx - ux * vy);
    return mmPoint(d.P2.x + t * vx, d.P2.y + t * vy, 0.0);
}

TEST(DimensionFarTransform, ShownValueAndArcFollowTheDefinitionPoints)
{
    const int kinds[] = {DimensionLinear, DimensionAligned, DimensionRadius, DimensionDiameter, DimensionAngular,
                         DimensionAngular3Point};
    const Op ops[] = {Op::None, Op::Move, Op::Rotate, Op::Mirror};
    const double factors[] = {1.0, 0.1, 10.0}; // size 1, 0.01 and 100
    const double angle = std::atan2(6.0, 8.0) * 180.0 / Pi;
    for (const Place& at : Places)
        for (const int kind : kinds)
            for (const double factor : factors)
                for (const Op op : ops) {
                    SCOPED_TRACE(std::string(at.name) + " kind " + std::to_string(kind) + " factor " +
                                 std::to_string(factor) + " op " + std::to_string(static_cast<int>(op)));
                    auto d = makeAt(kind, at);
                    transform(*d, at, factor, op);
                    const double size = factor * factor;
                    // The same points nearer the origin show the same.
                    const auto twin = twinAtOrigin(*d, at.x, at.y);
                    EXPECT_EQ(d->dimText.text, twin->dimText.text);
                    if (kind != DimensionAngular && kind != DimensionAngular3Point)
                        continue;
                    // The arc is centred on the vertex, through the arc
                    // location, and spans the legs' angle.
                    const mmPoint vertex = vertexOf(*d);
                    const mmPoint& location = kind == DimensionAngular ? d->P3 : d->P4;
                    const double radius = std::hypot(location.x - vertex.x, location.y - vertex.y);
                    // A few units in the last place of survey coordinates.
                    const double tolerance = 1e-7 * size + 1e-8;
                    ASSERT_GT(d->dimArc.vertices.count, 0);
                    EXPECT_NEAR(d->dimArc.vertices[0].x, vertex.x, tolerance);
                    EXPECT_NEAR(d->dimArc.vertices[0].y, vertex.y, tolerance);
                    EXPECT_NEAR(d->dimArc.radius, radius, tolerance);
                    EXPECT_NEAR(sweepOf(d->dimArc), angle, 1e-6);
                    EXPECT_NEAR(sweepOf(twin->dimArc), angle, 1e-6);
                }
}

// A MOVE after the scale shows the same value again, wherever it lands.
TEST(DimensionFarTransform, MovesKeepTheShownAngle)
{
    const Place& survey = Places[1];
    auto d = makeAt(DimensionAngular3Point, survey);
    transform(*d, survey, 0.1, Op::None);
    const std::wstring shown = d->dimText.text;
    const ViewContext view = farView();
    for (const double step : {0.001, 0.37, 123.456, 98765.4321}) {
        d->move(step, -step / 3.0, view);
        EXPECT_EQ(d->dimText.text, shown) << step;
        EXPECT_NEAR(sweepOf(d->dimArc), std::atan2(6.0, 8.0) * 180.0 / Pi, 1e-6) << step;
    }
}

} // namespace
