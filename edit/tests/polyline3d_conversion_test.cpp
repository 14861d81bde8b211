/*
 * Tests convertSelectionTo3DPolylines, which works on the view's selection and replaces lines and
 * polylines with new 3D polylines while passing over other kinds. The result carries the converted
 * and selected counts, from which conversionMessage forms its text. One test follows a mixed
 * selection through to undo, the other a selection with nothing to convert.
 */
#include "selection_edit_fixture.h"

#include "polyline.h"
#include "polyline3d.h"
#include "polyline3d_conversion.h"
#include "pooled_entity.h"

namespace {

using selection_edit::SelectionEditTest;

using ConversionTest = SelectionEditTest;

TEST_F(ConversionTest, LinesAndPolylinesBecome3DPolylinesInOneUndoStep)
{
    auto line = addLine(0, 0, 10, 0);
    line->vertices[1].z = 5;
    line->layerId = 3;
    line->color = 0x0000ff;
    line->colorSetting = 1;
    line->lineTypeSetting = 7;
    auto polyline = makePooledEntity<mmPolyline>();
    for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}})
        polyline->addPoint(mmPoint(x, y, 0));
    polyline->closed = true;
    // The second segment is a half circle and the outline is closed, so the checks below can show
    // that neither property reaches the new entity.
    polyline->bulges = {0.0, 1.0, 0.0};
    polyline->updateGrips();
    polyline->id = space().nextEntityId();
    AddEntity(space(), polyline);
    auto circle = addCircle(5, 5, 1);
    select(*line);
    select(*polyline);
    select(*circle);
    // Drops the events of the setup, so the counts below belong to the conversion alone.
    log_.events.clear();

    const Polyline3DConversion result = convertSelectionTo3DPolylines(view_);

    EXPECT_EQ(result.converted, 2);
    EXPECT_EQ(result.count, 3);
    EXPECT_EQ(conversionMessage(result), L"2 of 3 objects converted to 3D polyline.");
    // The sources stay in the list marked as erased: three originals plus two new entities, with
    // the new ones at the end in source order.
    ASSERT_EQ(space().entities.size(), 5u);
    auto* fromLine = dynamic_cast<mm3DPolyline*>(space().entities[3].get());
    auto* fromPolyline = dynamic_cast<mm3DPolyline*>(space().entities[4].get());
    ASSERT_NE(fromLine, nullptr);
    ASSERT_NE(fromPolyline, nullptr);
    ASSERT_EQ(fromLine->vertices.count, 2);
    EXPECT_EQ(fromLine->vertices[1].z, 5.0);
    EXPECT_EQ(fromLine->layerId, 3);
    EXPECT_EQ(fromLine->color, 0x0000ff);
    EXPECT_EQ(fromLine->colorSetting, 1);
    EXPECT_EQ(fromLine->lineTypeSetting, 7);
    EXPECT_FALSE(fromPolyline->closed);
    EXPECT_EQ(fromPolyline->bulges, (std::vector<double>{0.0, 0.0, 0.0}));
    EXPECT_TRUE(line->erased);
    EXPECT_TRUE(polyline->erased);
    EXPECT_FALSE(circle->erased);
    EXPECT_EQ(log_.countOf('C'), 2);
    EXPECT_EQ(log_.countOf('D'), 2);
    EXPECT_TRUE(space().selection.empty());

    // A single undo must bring back both sources and erase both results.
    ASSERT_TRUE(undo());
    EXPECT_FALSE(live(line->id)->erased);
    EXPECT_FALSE(live(polyline->id)->erased);
    EXPECT_TRUE(live(fromLine->id)->erased);
    EXPECT_TRUE(live(fromPolyline->id)->erased);
}

TEST_F(ConversionTest, NothingConvertibleChangesNothing)
{
    auto circle = addCircle(0, 0, 1);
    select(*circle);
    const Polyline3DConversion result = convertSelectionTo3DPolylines(view_);
    EXPECT_EQ(conversionMessage(result), L"0 of 1 objects converted to 3D polyline.");
    EXPECT_EQ(space().entities.size(), 1u);
    // A conversion that changes nothing must not leave an empty undo step behind.
    EXPECT_EQ(drawing_.undo.depth(), 0);
}

} // namespace
