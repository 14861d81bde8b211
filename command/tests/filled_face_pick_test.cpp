// A SOLID or TRACE is picked by a click inside what it fills, as a solid
// hatch is, and LIST and the edit messages name it by the kind it was read as.
#include "command_session.h"
#include "poly_mesh.h"
#include "view_keys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

void click(CommandSession& s, double x, double y)
{
    s.pointAt(x, y);
    s.view.onLButtonDown();
    s.view.onLButtonUp();
}

// Corners in the file's order: the outline runs 1, 2, 4, 3.
mmPolyMesh& addFace(CommandSession& s, std::int8_t kind, const mmPoint (&corners)[4])
{
    return s.add(makeFilledFace(kind, corners));
}

TEST(FilledFacePick, AClickInsideTheFillPicksIt)
{
    CommandSession s;
    const mmPoint square[4] = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 0}};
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
        s.view.deselectAll();
        s.pointAt(c.x, c.y);
        s.view.findEntityUnderCursor();
        EXPECT_EQ(s.view.hoverId, c.found) << c.name;
        click(s, c.x, c.y);
        if (c.found < 0) {
            // An empty press opens a selection window instead.
            EXPECT_EQ(s.view.getSelectedCount(), 0) << c.name;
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
    click(s, 60, 40);
    s.type(L"");
    EXPECT_TRUE(solid.erased);
}

TEST(FilledFaceNames, ListAndMessagesNameTheKindAsRead)
{
    struct Case {
        std::int8_t kind;
        const wchar_t* name;
    };
    const Case cases[] = {
        {mmPolyMesh::FilledSolid, L"SOLID"},
        {mmPolyMesh::FilledTrace, L"TRACE"},
        {0, L"POLYGON MESH"},
    };
    for (const Case& c : cases) {
        CommandSession s;
        const mmPoint corners[4] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}};
        mmPolyMesh& face = addFace(s, c.kind, corners);
        s.view.addToSelection(face.id, false);
        s.type(L"LIST");
        EXPECT_NE(s.line.history.find(std::wstring(L"Object type: ") + c.name), std::wstring::npos)
            << s.line.history;
        s.view.deselectAll();
        s.type(L"TRIM");
        s.type(L"");
        click(s, 10, 5);
        EXPECT_NE(s.line.history.find(std::wstring(L"Error: ") + c.name + L" objects cannot be trimmed!"),
                  std::wstring::npos)
            << s.line.history;
    }
}

} // namespace
