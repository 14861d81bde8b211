// A z typed in a point reaches the command: LINE's points, the base point of
// SCALE (which scales z about it) and the definition points of a dimension
// moved, turned, scaled or mirrored by typed commands keep their z.
#include "command_session.h"
#include "dimension.h"
#include "glyph_table.h"
#include "line.h"
#include "pooled_entity.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The base's z follows from the expected value: a line at z 5 scaled by 2 about base z b ends at b
// + 2 * (5 - b) = 10 - b. A typed z of -1.5 gives 11.5, and a base at the line's own z leaves it
// at 5.
struct ScaleCase {
    const char* name;
    mmPoint lastPoint; // where "@" starts
    const wchar_t* basePoint;
    double z; // of the line at z 5 scaled by 2 about the base point
};

// The relative rows start from a last point at z 2. "@0,0,1" adds 1 to reach base z 3 and ends at
// 7, while "@-3,0" adds nothing to z, so the base stays at 2 and the result is 8. Both land on x
// 0, like the absolute rows, so one x check serves them all.
const ScaleCase kScaleCases[] = {
    {"no_z", mmPoint(0, 0, 0), L"0,0", 10.0},
    {"z_typed", mmPoint(0, 0, 0), L"0,0,1", 9.0},
    {"negative_z", mmPoint(0, 0, 0), L"0,0,-1.5", 11.5},
    {"at_the_line's_z", mmPoint(0, 0, 0), L"0,0,5", 5.0},
    {"relative_z", mmPoint(0, 0, 2), L"@0,0,1", 7.0},
    {"relative_keeps_the_last_z", mmPoint(3, 0, 2), L"@-3,0", 8.0},
};

TEST(TypedPointZ, TheBasePointOfScaleKeepsItsZ)
{
    for (const ScaleCase& c : kScaleCases) {
        CommandSession s;
        auto l = makePooledEntity<mmLine>();
        l->addPoint(mmPoint(10, 0, 5));
        l->addPoint(mmPoint(20, 0, 5));
        mmLine& line = s.add(l);
        s.view.selectAll();
        s.type(L"SCALE");
        // Set once SCALE is running and just before the base point is typed, so that "@" is
        // measured from the row's point and not from one left by an earlier step.
        s.view.lastPoint = c.lastPoint;
        s.type(c.basePoint);
        s.type(L"2");
        // The bare prompt shows that SCALE took both values and ended; otherwise the coordinates
        // below would be those of an unscaled line.
        EXPECT_EQ(s.line.line, L"> ") << c.name;
        EXPECT_NEAR(line.vertices[0].x, 20.0, 1e-9) << c.name;
        EXPECT_NEAR(line.vertices[0].z, c.z, 1e-9) << c.name;
        EXPECT_NEAR(line.vertices[1].z, c.z, 1e-9) << c.name;
    }
}

TEST(TypedPointZ, LinePointsKeepTheTypedZ)
{
    CommandSession s;
    // Three points make two separate lines. "@0,5" is added to (5,0,2) and gives (5,5,2); the
    // empty line ends the command.
    s.typeAll({L"LINE", L"0,0,1", L"5,0,2", L"@0,5", L""});
    std::vector<const mmObject*> lines;
    for (const EntityPtr& e : s.drawing.model.entities)
        if (!e->erased)
            lines.push_back(e.get());
    // Has to stop the test on a wrong count, because the lines are indexed right after it.
    ASSERT_EQ(lines.size(), 2u);
    const mmObject& first = *lines[0];
    const mmObject& second = *lines[1];
    ASSERT_EQ(first.vertices.count, 2);
    ASSERT_EQ(second.vertices.count, 2);
    EXPECT_EQ(first.vertices[0].z, 1.0);
    EXPECT_EQ(first.vertices[1].z, 2.0);
    EXPECT_EQ(second.vertices[1].y, 5.0);
    EXPECT_EQ(second.vertices[1].z, 2.0); // "@" goes on from the last point's z
}

// A dimension of each family with every definition point at z 3.
EntityHandle<mmDimension> dimensionAtZ3(std::int16_t kind)
{
    auto d = makePooledEntity<mmDimension>();
    d->kind = kind;
    d->initDefinitionPoints();
    switch (kind) {
    case DimensionLinear:
        d->P0 = mmPoint(10, 0, 3);
        d->P1 = mmPoint(20, 0, 3);
        d->P4 = mmPoint(20, 5, 3);
        d->P6 = mmPoint(15, 6, 3);
        break;
    case DimensionRadius:
        d->P4 = mmPoint(10, 0, 3);
        d->P2 = mmPoint(15, 0, 3);
        d->P6 = mmPoint(20, 0, 3);
        break;
    default: // three-point angular
        d->P2 = mmPoint(10, 0, 3);
        d->P0 = mmPoint(20, 0, 3);
        d->P1 = mmPoint(10, 10, 3);
        d->P4 = mmPoint(15, 5, 3);
        d->P6 = mmPoint(17, 7, 3);
        break;
    }
    d->shown = true;
    d->applyDimStyle(DimStyle::makeStandard(0), &glyphTable(), 0.0f);
    return d;
}

// Lists the same points that dimensionAtZ3 sets for each kind. The two switches have to change
// together, or a definition point goes unchecked.
std::vector<double> definitionZs(const mmDimension& d)
{
    switch (d.kind) {
    case DimensionLinear: return {d.P0.z, d.P1.z, d.P4.z, d.P6.z};
    case DimensionRadius: return {d.P4.z, d.P2.z, d.P6.z};
    default: return {d.P2.z, d.P0.z, d.P1.z, d.P4.z, d.P6.z};
    }
}

struct TransformCase {
    const char* name;
    std::vector<const wchar_t*> lines;
    double z;
};

TEST(TypedPointZ, DimensionsTransformedByTypedCommandsKeepTheirZ)
{
    // Every definition point starts at z 3. SCALE about z 1 gives 1 + 2 * (3 - 1) = 5, and a base
    // typed without z counts as z 0, so a factor of 0.5 gives 1.5. ROTATE and MIRROR leave z at 3,
    // even with a rotation base at z 1.
    const TransformCase cases[] = {
        // MOVE takes the displacement's z too.
        {"move", {L"MOVE", L"0,0,0", L"1,1,5"}, 8.0},
        {"rotate", {L"ROTATE", L"0,0,1", L"90"}, 3.0},
        {"scale_about_z_1", {L"SCALE", L"0,0,1", L"2"}, 5.0},
        {"scale_about_z_0", {L"SCALE", L"5,5", L"0.5"}, 1.5},
        {"mirror", {L"MIRROR", L"0,0", L"0,10"}, 3.0},
    };
    for (const std::int16_t kind : {DimensionLinear, DimensionRadius, DimensionAngular3Point}) {
        for (const TransformCase& c : cases) {
            CommandSession s;
            s.add(dimensionAtZ3(kind));
            s.view.selectAll();
            for (const wchar_t* line : c.lines)
                s.type(line);
            EXPECT_EQ(s.line.line, L"> ") << c.name;
            // The dimension is the only entity the test adds, which is what makes taking the last
            // entity and casting it valid.
            const auto& d = static_cast<const mmDimension&>(*s.drawing.model.entities.back());
            for (const double z : definitionZs(d))
                EXPECT_NEAR(z, c.z, 1e-9) << c.name << ", kind " << kind;
        }
    }
}

} // namespace
