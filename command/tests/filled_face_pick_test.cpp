// A SOLID or TRACE is picked by a click inside what it fills, as a solid
// hatch is, a crossing window inside the fill meets it, and LIST and the edit
// messages name it by the kind it was read as.
#include "block.h"
#include "block_ref.h"
#include "fill_pick_steps.h"
#include "poly_mesh.h"
#include "pooled_entity.h"
#include "view_keys.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

// Corners in the file's order: the outline runs 1, 2, 4, 3.
mmPolyMesh& addFace(CommandSession& s, std::int8_t kind, const mmPoint (&corners)[4])
{
    // Kind 0 gives a plain mesh, which has an outline but no fill; the tests set it beside the
    // SOLID and the TRACE as the case that a click or window inside must miss.
    return s.add(makeFilledFace(kind, corners));
}

TEST(FilledFacePick, AClickInsideTheFillPicksIt)
{
    CommandSession s;
    // The corners go row by row, not round the square: taking them as 1, 2, 4, 3 gives (0, 0),
    // (100, 0), (100, 100), (0, 100).
    const mmPoint square[4] = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 0}};
    // The fourth corner repeats the third, so the outline closes to a triangle. At y 50 its sides
    // stand at x 225 and 275, so (250, 50) is inside; at y 90 they stand at 245 and 255, so (210,
    // 90) is in the box but outside the fill.
    const mmPoint triangle[4] = {{200, 0, 0}, {300, 0, 0}, {250, 100, 0}, {250, 100, 0}};
    const mmPoint outlineOnly[4] = {{400, 0, 0}, {500, 0, 0}, {400, 100, 0}, {500, 100, 0}};
    const int32_t solid = addFace(s, mmPolyMesh::FilledSolid, square).id;
    const int32_t trace = addFace(s, mmPolyMesh::FilledTrace, triangle).id;
    const int32_t mesh = addFace(s, 0, outlineOnly).id;
    struct Case {
        const char* name;
        double x;
        double y;
        int32_t found; // -1: nothing
    };
    const Case cases[] = {
        {"inside the SOLID", 30, 70, solid},
        {"on the SOLID's edge", 100, 40, solid},
        {"on the SOLID's corner", 0, 0, solid},
        {"outside the SOLID", 150, 50, -1},
        {"inside the TRACE triangle", 250, 50, trace},
        {"in the TRACE's box beside its triangle", 210, 90, -1},
        {"inside a polyface mesh", 450, 50, -1},
        {"on a polyface mesh's edge", 400, 50, mesh},
    };
    for (const Case& c : cases) {
        // Without this the object picked by the row before would still count, and the checks for 0
        // or 1 selected would depend on the order of the rows.
        s.view.deselectAll();
        s.pointAt(c.x, c.y);
        // The hover search runs on its own before the click, so a wrong result shows whether the
        // search or the click went astray.
        s.view.findEntityUnderCursor();
        EXPECT_EQ(s.view.hoverId, c.found) << c.name;
        clickAt(s, c.x, c.y);
        if (c.found < 0) {
            // An empty press opens a selection window instead.
            EXPECT_EQ(s.view.getSelectedCount(), 0) << c.name;
            // Esc drops that window; left open, it would take the next row's click as its second
            // corner.
            s.key(keys::Esc);
            continue;
        }
        ASSERT_EQ(s.view.getSelectedCount(), 1) << c.name;
        EXPECT_EQ(s.view.getSelectedId(0), c.found) << c.name;
    }
}

TEST(FilledFacePick, AClickInsideInASelectionStepTakesTheSolid)
{
    CommandSession s;
    const mmPoint square[4] = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 0}};
    mmPolyMesh& solid = addFace(s, mmPolyMesh::FilledSolid, square);
    s.type(L"ERASE");
    // The click comes while ERASE is asking for objects, a different state from the idle view of
    // the test above. The empty line after it is the Enter that ends the selection.
    clickAt(s, 60, 40);
    s.type(L"");
    EXPECT_TRUE(solid.erased);
}

// A hatch of the square (x0, y0)-(x1, y1) with a square hole (hx0, hy0)-(hx1, hy1).
mmHatch& addHatchWithHole(CommandSession& s, bool solid, const double (&outer)[4], const double (&hole)[4])
{
    auto h = makePooledEntity<mmHatch>();
    // The outer square goes in as loop 0 and the hole as loop 1, which lies wholly inside it, so
    // the fill is the ring between them.
    for (const auto* box : {&outer, &hole})
        addSquareEdgeLoop(*h, (*box)[0], (*box)[1], (*box)[2], (*box)[3]);
    h->solid = solid;
    h->recenter();
    return s.add(h);
}

TEST(FilledFaceWindow, ACrossingWindowInsideTheFillMeetsIt)
{
    CommandSession s;
    const mmPoint square[4] = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 0}};
    // Corners in bow-tie order: drawn as the triangles 1, 2, 3 and 2, 3, 4,
    // which leave the box's left wedge empty and fill its right one.
    const mmPoint bowTie[4] = {{200, 0, 0}, {300, 0, 0}, {300, 100, 0}, {200, 100, 0}};
    // As a TRACE at x 400 to 500: at y 40 its sides stand at 420 and 480, so the window from 440
    // to 460 is inside, while at y 85 the left side is at 442.5, well clear of the window ending
    // at 415.
    const mmPoint triangle[4] = {{400, 0, 0}, {500, 0, 0}, {450, 100, 0}, {450, 100, 0}};
    const mmPoint outlineOnly[4] = {{600, 0, 0}, {700, 0, 0}, {600, 100, 0}, {700, 100, 0}};
    const int32_t solid = addFace(s, mmPolyMesh::FilledSolid, square).id;
    const int32_t crossed = addFace(s, mmPolyMesh::FilledSolid, bowTie).id;
    const int32_t trace = addFace(s, mmPolyMesh::FilledTrace, triangle).id;
    addFace(s, 0, outlineOnly);
    const int32_t filled = addHatchWithHole(s, true, {0, 200, 100, 300}, {30, 230, 70, 270}).id;
    const int32_t patterned = addHatchWithHole(s, false, {200, 200, 300, 300}, {230, 230, 270, 270}).id;
    // A block of a SOLID (0, 0)-(50, 50), placed at (800, 0) twice the size.
    auto block = std::make_shared<mmBlock>(L"Tile", s.drawing.nextBlockId++, 0.0, 0.0, 0.0);
    const mmPoint tile[4] = {{0, 0, 0}, {50, 0, 0}, {0, 50, 0}, {50, 50, 0}};
    block->addObject(makeFilledFace(mmPolyMesh::FilledSolid, tile));
    addBlock(s.drawing.model, block);
    auto placed = makePooledEntity<mmBlockRef>();
    // The reference finds its block by id in the model's blocks, so addBlock() has to come first.
    ASSERT_TRUE(placed->setBlockById(block->blockId, s.drawing.model.blocks, nullptr, 1.0f));
    placed->setInsertionPoint(800, 0, 0);
    // Scaled by 2 from (800, 0), the tile's far corner (50, 50) lands at (900, 100), so the
    // windows between (840, 40) and (860, 60) are well inside the fill and touch no edge.
    placed->setScale(2, 2, nullptr, 1.0f);
    const int32_t reference = s.add(placed).id;
    placed->applyLayerProperties(s.drawing); // as a regeneration leaves it
    struct Case {
        const char* name;
        // The order of the corners chooses the kind of window: a second corner to the left of the
        // first makes a crossing window, one to the right a window that takes only what it
        // encloses. Swapping x0 and x1 turns a row into the other kind.
        double x0, y0, x1, y1; // the first corner, then the second
        // Compared as a set, so the order of selection does not matter; empty means that nothing
        // may be selected.
        std::set<int32_t> selected;
    };
    // The rows inside a fill cross no edge, so a test of edges alone would miss them. In the bow
    // tie, (294, 50) is in both triangles, while (210, 35) is above the first one's diagonal,
    // which has y 10 there, and below the second one's, which has y 90.
    const Case cases[] = {
        {"crossing inside the SOLID", 70, 70, 30, 30, {solid}},
        {"window inside the SOLID", 30, 30, 70, 70, {}},
        {"crossing meeting the SOLID's edge", 120, 70, 90, 30, {solid}},
        {"window over the whole SOLID", -10, -10, 110, 110, {solid}},
        {"crossing in the bow tie's filled right wedge", 298, 55, 290, 45, {crossed}},
        {"crossing in the bow tie's empty left wedge", 215, 40, 205, 30, {}},
        {"crossing inside the TRACE triangle", 460, 40, 440, 20, {trace}},
        {"crossing in the TRACE's box beside its triangle", 415, 95, 405, 85, {}},
        {"window inside the TRACE triangle", 440, 20, 460, 40, {}},
        {"crossing inside a polyface mesh", 660, 60, 640, 40, {}},
        {"crossing inside the solid hatch", 20, 290, 10, 280, {filled}},
        {"window inside the solid hatch", 10, 280, 20, 290, {}},
        {"crossing in the solid hatch's hole", 60, 260, 40, 240, {}},
        {"crossing around the hole, inside the fill", 80, 280, 20, 220, {filled}},
        {"crossing inside a pattern hatch", 220, 290, 210, 280, {patterned}},
        {"crossing in a pattern hatch's hole", 260, 260, 240, 240, {}},
        {"crossing inside a block's SOLID", 860, 60, 840, 40, {reference}},
        {"window inside a block's SOLID", 840, 40, 860, 60, {}},
    };
    for (const Case& c : cases) {
        s.view.deselectAll();
        selectionWindow(s, c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(s.view.activeSelection()->ids(), c.selected) << c.name;
    }
}

TEST(FilledFaceNames, ListAndMessagesNameTheKindAsRead)
{
    struct Case {
        std::int8_t kind;
        bool face; // read from a 3DFACE
        const wchar_t* name;
    };
    const Case cases[] = {
        {mmPolyMesh::FilledSolid, false, L"SOLID"},
        {mmPolyMesh::FilledTrace, false, L"TRACE"},
        {0, false, L"POLYGON MESH"},
        {0, true, L"3DFACE"},
    };
    for (const Case& c : cases) {
        // A new session for each row keeps the history to that row's messages; a name found there
        // cannot come from an earlier kind.
        CommandSession s;
        const mmPoint corners[4] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}};
        mmPolyMesh& face = addFace(s, c.kind, corners);
        // The last two rows share kind 0, so this flag alone decides between 3DFACE and POLYGON
        // MESH.
        face.singleFace = c.face;
        s.view.addToSelection(face.id, false);
        s.type(L"LIST");
        EXPECT_NE(s.line.history.find(std::wstring(L"Object type: ") + c.name), std::wstring::npos)
            << s.line.history;
        s.view.deselectAll();
        s.type(L"TRIM");
        // Enter at the edge prompt takes all objects as edges, so the click that follows picks the
        // object to trim.
        s.type(L"");
        // (10, 5) is the middle of the right edge: a plain mesh is not picked by a click inside
        // it, so an edge is the place that serves all four kinds.
        clickAt(s, 10, 5);
        EXPECT_NE(s.line.history.find(std::wstring(L"Error: ") + c.name + L" objects cannot be trimmed!"),
                  std::wstring::npos)
            << s.line.history;
    }
}

} // namespace
