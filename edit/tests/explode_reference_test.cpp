/*
 * Checks that exploding a selected block reference puts its children into the space as entities of
 * their own, where the reference drew them, or else refuses and leaves the drawing as it was. The
 * fixture's two builders register a block, place a reference to it at (10, 10) and add that
 * reference to the space; the tests then select it and call explodeSelectedReferences. An exploded
 * reference stays in the entity list with its erased flag set, so the pieces follow it from index
 * 1 on. Expected positions are worked out by hand from scales, rotation and mirror line, apart
 * from the code under test.
 */
#include "selection_edit_fixture.h"

#include "arc.h"
#include "block.h"
#include "block_ref.h"
#include "explode_reference.h"
#include "pooled_entity.h"
#include "raster_image.h"
#include "text.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

using selection_edit::expectLine;
using selection_edit::SelectionEditTest;

class ExplodeTest : public SelectionEditTest {
protected:
    // A block of a line (0,0)-(1,0), a text and a raster image, referenced
    // at (10, 10).
    EntityHandle<mmBlockRef> addReference()
    {
        // Taking the number from nextBlockId and raising it keeps block ids distinct; the
        // reference below finds its block by this id and not by the pointer.
        auto block = std::make_shared<mmBlock>(L"Sign", drawing_.nextBlockId++, 0.0, 0.0, 0.0);
        auto line = makePooledEntity<mmLine>();
        line->addPoint(mmPoint(0, 0, 0));
        line->addPoint(mmPoint(1, 0, 0));
        // Differs from the current layer 2 set by the first test, so a line that merely kept its
        // block layer would be noticed there.
        line->layerId = 4;
        block->addObject(line);
        auto text = makePooledEntity<mmText>(L"EXIT", nullptr, 1.0f);
        text->setPosition(2, 0);
        block->addObject(text);
        auto image = makePooledEntity<GLTexture>();
        image->addPoint(mmPoint(0, 0, 0));
        block->addObject(image);
        // The block has to be in the model's block list before setBlockById runs, because that
        // list is what the id is looked up in.
        addBlock(drawing_.model, block);

        auto reference = makePooledEntity<mmBlockRef>();
        reference->setBlockById(block->blockId, drawing_.model.blocks, nullptr, 1.0f);
        reference->setInsertionPoint(10, 10, 0);
        // Grips and extent are worked out after the block and the insertion point are set, since
        // both depend on where the reference stands.
        reference->updateGrips();
        reference->updateExtent();
        reference->id = space().nextEntityId();
        AddEntity(space(), reference);
        return reference;
    }

    // A block holding a 2 x 1 picture of 10-unit pixels turned by pictureTurn
    // (after the given other entities), referenced at (10, 10) with the given
    // scales and rotation, mirrored across (10,10)-(11,12) when asked.
    EntityHandle<mmBlockRef> addPictureReference(const wchar_t* blockName, const wchar_t* fileName,
                                                 std::vector<EntityPtr> others, double pictureTurn,
                                                 double sx, double sy, double rotation, bool mirrored)
    {
        // The other entities go into the block ahead of the picture. The picture is therefore the
        // last child of the reference and the last entity after an explode, while its child index
        // equals the number of others: 0 with none, 1 with a line before it.
        auto block = std::make_shared<mmBlock>(blockName, drawing_.nextBlockId++, 0.0, 0.0, 0.0);
        for (const auto& other : others)
            block->addObject(other);
        auto picture = makePooledEntity<GLTexture>();
        picture->fileName = fileName;
        picture->width = 2;
        picture->height = 1;
        picture->pixelSizeX = 10;
        picture->pixelSizeY = 10;
        picture->rotation = pictureTurn;
        // Derives the outline from the size, pixel size and turn set above, so it has to come
        // after them. Two by one pixels of 10 units give a 20 x 10 rectangle, turned by
        // pictureTurn.
        picture->setOutlineFromGeoreference();
        block->addObject(picture);
        addBlock(drawing_.model, block);

        auto reference = makePooledEntity<mmBlockRef>();
        reference->setBlockById(block->blockId, drawing_.model.blocks, nullptr, 1.0f);
        reference->setInsertionPoint(10, 10, 0);
        // Scale, then rotation, then mirror is also the order in which the tests compute the
        // expected points. Swapping steps would change the result whenever the scales differ or a
        // mirror is involved.
        reference->setScale(sx, sy, nullptr, 1.0f);
        reference->setRotation(rotation, true, nullptr, 1.0f);
        // The mirror line passes through the insertion point (10, 10), so the reflection leaves
        // that point in place and only the content around it flips.
        if (mirrored)
            reference->mirror(mmPoint(10, 10, 0), mmPoint(11, 12, 0), ViewContext{});
        reference->updateGrips();
        reference->updateExtent();
        reference->id = space().nextEntityId();
        AddEntity(space(), reference);
        return reference;
    }
};

TEST_F(ExplodeTest, ChildrenBecomeEntitiesOnTheCurrentLayerAndUndoBringsTheReferenceBack)
{
    drawing_.currentLayer = 2;
    auto reference = addReference();
    select(*reference);
    // Drops whatever the setup logged, so that the exact comparison further down covers the
    // explode alone.
    log_.events.clear();

    ASSERT_TRUE(explodeSelectedReferences(view_));

    // The count is four because the reference is still in the list at index 0, marked as erased;
    // the pieces are appended in block order.
    ASSERT_EQ(space().entities.size(), 4u); // the line, the text and the image
    const mmObject* line = space().entities[1].get();
    const mmObject* text = space().entities[2].get();
    const auto* image = static_cast<const GLTexture*>(space().entities[3].get());
    EXPECT_EQ(line->typeCode, EntityTypeLine);
    // The block's line (0,0)-(1,0) shifted by the insertion point (10, 10).
    expectLine(line, 10, 10, 11, 10);
    EXPECT_EQ(line->layerId, 2);
    EXPECT_EQ(text->typeCode, EntityTypeText);
    // The text stood at (2, 0) in the block: 2 + 10 = 12 and 0 + 10 = 10.
    EXPECT_NEAR(text->vertices[0].x, 12, 1e-9);
    EXPECT_NEAR(text->vertices[0].y, 10, 1e-9);
    EXPECT_EQ(text->layerId, 2);
    ASSERT_EQ(image->typeCode, EntityTypeRasterImage);
    // An image holds its place twice, as vertices and as a georeference origin. The origin has to
    // be carried along too, from 0 to 10 on both axes.
    EXPECT_NEAR(image->originX, 10, 1e-9);
    EXPECT_NEAR(image->originY, 10, 1e-9);
    EXPECT_NE(line->id, reference->id);
    EXPECT_TRUE(reference->erased);
    // The order matters: the pieces are announced in block order first, and the deletion of the
    // reference comes last.
    EXPECT_EQ(log_.events, (std::vector<std::pair<char, int32_t>>{
                               {'C', line->id}, {'C', text->id}, {'C', image->id}, {'D', reference->id}}));

    // One undo reverses the whole explode. The pieces are then marked as erased and can still be
    // found by id, just as the reference was after the explode.
    ASSERT_TRUE(undo());
    EXPECT_FALSE(live(reference->id)->erased);
    EXPECT_TRUE(live(line->id)->erased);
    EXPECT_TRUE(live(text->id)->erased);
}

// An image of a turned, scaled or mirrored reference lands where the
// reference drew it: its outline and its georeference both.
TEST_F(ExplodeTest, AnImageOfATransformedReferenceLandsWhereItWasDrawn)
{
    struct Row {
        const char* name;
        double pictureTurn; // the picture's own turn in the block
        double rotation, sx, sy;
        bool mirrored; // then mirrored across the line from (10, 10) to (11, 12)
    };
    constexpr double Tolerance = 1e-9;
    // The scales are unequal in size only where the picture's own turn is a multiple of 90
    // degrees. There its edges lie along the block's axes, so stretching keeps the corners square
    // and an image can still represent the result.
    const Row rows[] = {
        {"turned 90", 0, 90, 1, 1, false},
        {"turned 30, doubled", 0, 30, 2, 2, false},
        {"turned 90, x negative", 0, 90, -1, 1, false},
        {"turned 30, mirrored", 0, 30, 1, 1, true},
        {"picture on end, stretched along x", 90, 0, 2, 1, false},
        {"picture on end, stretched along x, turned 30", 90, 30, 2, 1, false},
        {"picture upside down, stretched along y, x negative", 180, 0, -1, 3, false},
        {"picture on end the other way, stretched, mirrored", 270, 0, 1, 0.5, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Emptying the drawing for each row keeps the picture of an earlier row from being taken
        // for this one.
        drawing_.reset();
        view_.drawing = &drawing_;
        const auto reference = addPictureReference(L"Picture", L"", {}, row.pictureTurn, row.sx, row.sy, row.rotation,
                                                   row.mirrored);
        // The child as the reference draws it, with scales, rotation and mirror applied but not
        // the insertion point. It is the yardstick for the exploded image, and the reference
        // handle keeps it alive after the explode.
        const auto& drawn = static_cast<const GLTexture&>(*reference->children[0]);
        select(*reference);

        ASSERT_TRUE(explodeSelectedReferences(view_));
        const auto& image = static_cast<GLTexture&>(*space().entities.back());
        ASSERT_EQ(image.typeCode, EntityTypeRasterImage);
        ASSERT_EQ(image.vertices.count, 5);
        for (int i = 0; i < 5; ++i) {
            // Adding 10 turns the child's coordinates, which are relative to the insertion point,
            // into those of the space.
            EXPECT_NEAR(image.vertices[i].x, drawn.vertices[i].x + 10, Tolerance) << i;
            EXPECT_NEAR(image.vertices[i].y, drawn.vertices[i].y + 10, Tolerance) << i;
        }
        // The georeference gives that same outline back.
        GLTexture placed;
        // Works on a copy, so the outline rebuilt from the georeference can be compared with the
        // untouched vertices of the image.
        placed.assign(image);
        placed.setOutlineFromGeoreference();
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(placed.vertices[i].x, image.vertices[i].x, Tolerance) << i;
            EXPECT_NEAR(placed.vertices[i].y, image.vertices[i].y, Tolerance) << i;
        }
        // The far corner of the picture, (20, 10) in its own axes.
        const double t = row.pictureTurn * 3.14159265358979323846 / 180.0;
        // The picture's own turn comes first, then the scales, the rotation and the mirror. For
        // the row on end with sx = 2: (20, 10) turned 90 is (-10, 20), stretched it is (-20, 20),
        // and from (10, 10) the corner lands at (-10, 30).
        const double px = 20 * std::cos(t) - 10 * std::sin(t);
        const double py = 20 * std::sin(t) + 10 * std::cos(t);
        const double a = row.rotation * 3.14159265358979323846 / 180.0;
        double x = row.sx * px * std::cos(a) - row.sy * py * std::sin(a);
        double y = row.sx * px * std::sin(a) + row.sy * py * std::cos(a);
        if (row.mirrored) {
            // Twice the angle of the mirror direction (1, 2), about 126.87 degrees, with cosine
            // -0.6 and sine 0.8. Reflecting (x, y) across that direction gives (-0.6x + 0.8y, 0.8x
            // + 0.6y).
            const double b = 2 * std::atan2(2.0, 1.0);
            // Kept aside because the next line still needs the old x.
            const double mx = x * std::cos(b) + y * std::sin(b);
            y = x * std::sin(b) - y * std::cos(b);
            x = mx;
        }
        EXPECT_NEAR(image.vertices[2].x, 10 + x, Tolerance);
        EXPECT_NEAR(image.vertices[2].y, 10 + y, Tolerance);
    }
}

// An arc of a turned, mirrored or far reference keeps its radius and lands
// where the reference drew it: its centre, radius and angles are carried
// through each map, not fitted again through points.
TEST_F(ExplodeTest, AnArcOfATransformedReferenceKeepsItsRadius)
{
    const struct {
        const char* name;
        double rotation;
        bool mirrored;
        double atX, atY; // where the reference is then moved
    } rows[] = {
        {"turned 30", 30, false, 0, 0},
        {"turned 30, mirrored", 30, true, 0, 0},
        {"mirrored, moved to the site", 0, true, 1e6, 2e6},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        drawing_.reset();
        view_.drawing = &drawing_;
        auto arc = makePooledEntity<mmArc>(mmPoint(5, 0, 0));
        arc->radius = 3;
        arc->startAngle = 10;
        arc->endAngle = 100;
        arc->updateGrips();
        // The block also gets the helper's picture. It is unturned and the scales are 1, so it
        // never causes a refusal here.
        const auto reference = addPictureReference(L"Round", L"", {arc}, 0, 1, 1, row.rotation, row.mirrored);
        // Moving by up to 2e6 after the mirror puts the arc far from the origin, where a centre
        // recovered from points on the curve would lose digits. The radius is still expected to
        // 1e-12.
        reference->move(row.atX, row.atY, ViewContext{});
        select(*reference);
        ASSERT_TRUE(explodeSelectedReferences(view_));
        const mmArc* exploded = nullptr;
        // The arc is searched for by type because the list also holds the erased reference and the
        // picture.
        for (const EntityPtr& e : space().entities)
            if (e->typeCode == EntityTypeArc && !e->erased)
                exploded = static_cast<const mmArc*>(e.get());
        ASSERT_TRUE(exploded);

        // The centre (5, 0) and the angles turned, then reflected across
        // the direction (1, 2) through the insertion point (10, 10).
        const double a = row.rotation * 3.14159265358979323846 / 180.0;
        // For the row moved to the site there is no rotation: the centre (5, 0) reflects to (-3,
        // 4), which with the insertion point and the move gives (1000007, 2000014).
        double cx = 5 * std::cos(a);
        double cy = 5 * std::sin(a);
        double start = 10 + row.rotation;
        double end = 100 + row.rotation;
        if (row.mirrored) {
            const double b = 2 * std::atan2(2.0, 1.0);
            const double mx = cx * std::cos(b) + cy * std::sin(b);
            cy = cx * std::sin(b) - cy * std::cos(b);
            cx = mx;
            const double twiceAxis = b * 180.0 / 3.14159265358979323846;
            // A reflection sends an angle to twice the axis angle minus itself and reverses the
            // sense of travel, so the old end becomes the new start. Without rotation, 10 to 100
            // becomes about 26.87 to 116.87, still a sweep of 90.
            const double mirroredStart = twiceAxis - end;
            end = twiceAxis - start;
            start = mirroredStart;
        }
        EXPECT_NEAR(exploded->vertices[0].x, 10 + row.atX + cx, 1e-9);
        EXPECT_NEAR(exploded->vertices[0].y, 10 + row.atY + cy, 1e-9);
        EXPECT_NEAR(exploded->radius, 3, 1e-12);
        // The remainder is the signed distance to the nearest whole turn, so angles that differ by
        // 360 compare as equal, and so do values on either side of 0.
        EXPECT_NEAR(std::remainder(exploded->startAngle - start, 360.0), 0, 1e-9);
        EXPECT_NEAR(std::remainder(exploded->endAngle - end, 360.0), 0, 1e-9);
    }
}

// Unequal scales across a picture turned off the block's axes would slant
// it, which an image cannot be: EXPLODE names it and changes nothing, as for
// a slanted text. The reference draws the picture along the outline's first
// edge with the outline's area.
TEST_F(ExplodeTest, AnImageTheScalesWouldSlantIsRefused)
{
    struct Row {
        const char* name;
        double pictureTurn, rotation, sx, sy;
    };
    // What counts is the picture's turn against unequal scales. At 30 degrees with sx = 2 the edge
    // directions (0.866, 0.5) and (-0.5, 0.866) become (1.732, 0.5) and (-1, 0.866), whose dot
    // product is about -1.3, so the corner is no longer square. The reference's own rotation
    // cannot change that.
    const Row rows[] = {
        {"turned 30, stretched along x", 30, 0, 2, 1},
        {"turned 45, stretched along y, the reference turned 90", 45, 90, 1, 3},
        {"turned 100, x negative", 100, 0, -2, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        drawing_.reset();
        view_.drawing = &drawing_;
        // A line that could be exploded on its own comes before the picture, which shows that a
        // refusal holds for the whole reference and leaves no partial result.
        auto line = makePooledEntity<mmLine>();
        line->addPoint(mmPoint(0, 0, 0));
        line->addPoint(mmPoint(1, 0, 0));
        const auto reference =
            addPictureReference(L"Photo", L"site.png", {line}, row.pictureTurn, row.sx, row.sy, row.rotation, false);
        select(*reference);

        std::wstring message;
        EXPECT_FALSE(explodeSelectedReferences(view_, &message));
        EXPECT_EQ(message, L"Error: The RASTER \"site.png\" in block \"Photo\" is slanted by the scales the block is "
                           L"placed with and cannot be exploded. Nothing was exploded.");
        EXPECT_EQ(space().entities.size(), 1u);
        EXPECT_FALSE(reference->erased);
        // A refusal leaves no undo step behind, so the user's next undo does not hit an empty
        // edit.
        EXPECT_EQ(drawing_.undo.depth(), 0);

        constexpr double Tolerance = 1e-9;
        // Index 1, because the line is the first child.
        const auto& drawn = static_cast<const GLTexture&>(*reference->children[1]);
        GLTexture placed;
        placed.assign(drawn);
        placed.setOutlineFromGeoreference();
        // Only the first edge is compared. The georeference describes a rectangle, so its other
        // corners cannot match those of a slanted outline.
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(placed.vertices[i].x, drawn.vertices[i].x, Tolerance) << i;
            EXPECT_NEAR(placed.vertices[i].y, drawn.vertices[i].y, Tolerance) << i;
        }
        // The cross product of the two edges leaving vertex 0 is the area of the parallelogram
        // they span, slanted or not; the absolute value makes it independent of mirroring.
        const auto area = [](const GLTexture& g) {
            const double ux = g.vertices[1].x - g.vertices[0].x, uy = g.vertices[1].y - g.vertices[0].y;
            const double vx = g.vertices[3].x - g.vertices[0].x, vy = g.vertices[3].y - g.vertices[0].y;
            return std::fabs(ux * vy - uy * vx);
        };
        EXPECT_NEAR(area(placed), area(drawn), Tolerance * 100);
        // The picture covers 20 x 10 = 200, and the scales multiply that by |sx * sy|: 400, 600
        // and 400 for the three rows. The rotation adds nothing. The tolerance is wider because
        // areas are in the hundreds.
        EXPECT_NEAR(area(drawn), 200 * std::fabs(row.sx * row.sy), Tolerance * 100);
    }
}

// No TEXT shows a multi-line attribute: EXPLODE names it and changes
// nothing. A reference whose records hold only the closing SEQEND explodes.
TEST_F(ExplodeTest, AMultiLineAttributeIsRefused)
{
    CarriedRecord multiLine;
    // The message below names the attribute by the value paired with 2, here NOTE.
    multiLine.pairs = {{0, L"ATTRIB"}, {8, L"0"}, {1, L"A"}, {2, L"NOTE"}, {101, L"Embedded Object"}, {1, L"A\\PB"}};
    const CarriedRecord end{{{0, L"SEQEND"}}};
    auto reference = addReference();
    reference->attributes = {multiLine, end};
    select(*reference);
    std::wstring message;
    EXPECT_FALSE(explodeSelectedReferences(view_, &message));
    EXPECT_EQ(message, L"Error: The attribute \"NOTE\" in block \"Sign\" is multi-line text and cannot be exploded. "
                       L"Nothing was exploded.");
    EXPECT_EQ(space().entities.size(), 1u);
    EXPECT_FALSE(reference->erased);
    EXPECT_EQ(reference->attributes.size(), 2u);
    EXPECT_EQ(drawing_.undo.depth(), 0);

    reference->attributes = {end};
    // Nothing is selected again here, so this also shows that the selection survives a refusal.
    EXPECT_TRUE(explodeSelectedReferences(view_, &message));
    EXPECT_TRUE(reference->erased);
}

TEST_F(ExplodeTest, AnythingButABlockReferenceIsRefused)
{
    auto line = addLine(0, 0, 1, 0);
    // An empty selection is reported as false, like an unsuitable one.
    EXPECT_FALSE(explodeSelectedReferences(view_)); // nothing selected
    select(*line);
    EXPECT_FALSE(explodeSelectedReferences(view_));
    EXPECT_FALSE(line->erased);
    EXPECT_EQ(space().entities.size(), 1u);
    EXPECT_EQ(drawing_.undo.depth(), 0);
}

} // namespace
