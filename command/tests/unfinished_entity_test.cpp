// What a drawing command leaves while it runs and after Esc: the entities
// it finished, and nothing of the one it is still drawing, both in the
// drawing and in a file saved meanwhile.
#include "app_state.h"
#include "command_session.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "dxf_writer.h"
#include "entity_types.h"
#include "linetype_table.h"
#include "polyline.h"
#include "pooled_entity.h"
#include "unfinished_entity.h"
#include "view_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Sorted, so a comparison depends on which entities are live and not on where they stand in the
// space.
std::vector<int> liveTypes(const EntitySpace& space)
{
    std::vector<int> types;
    for (const auto& entity : space.entities) {
        if (entity && !entity->erased)
            types.push_back(entity->typeCode);
    }
    std::sort(types.begin(), types.end());
    return types;
}

// Saved as the document saves while a command runs, then read back.
std::vector<int> savedTypes(CommandSession& s, const std::string& path)
{
    {
        // Lives only for the inner block, so the figure being drawn is hidden during the write and
        // is back before the file is read.
        const UnfinishedEntityHidden unfinished(&s.view);
        std::wstring error;
        EXPECT_TRUE(writeDxfDrawing(path, s.drawing, &s.drawing.imageDefs, error));
    }
    // Reading a drawing can change the shared line type table. The copy is put back afterwards so
    // that the session, still in the middle of its command, goes on with its own table.
    const std::vector<LineType> lineTypes = masterLineTypes();
    // A separate drawing receives the file, so the types returned come from what was saved and not
    // from the session.
    DrawingData read;
    LayoutSpace& layout = read.addLayout();
    EXPECT_TRUE(readDxfDrawing(path, read, defaultDxfHost(), &layout, &read.imageDefs, &read.imageHandles).opened());
    masterLineTypes() = lineTypes;
    return liveTypes(read.model);
}

// Both counts leave out the line drawn beforehand. The finished entities are all taken to be
// lines, as only LINE has any here.
struct Interrupted {
    std::vector<const wchar_t*> lines; // typed after one finished line
    int finished;                      // entities the command finished before
    int endedByEsc;                    // entities Esc ends as drawn so far
};

TEST(UnfinishedEntity, NeitherASaveNorEscKeepsWhatACommandHasNotFinished)
{
    // LINE finishes an entity with each segment, so two points already give one that is saved.
    // PLINE, 3DPOLY and SPLINE draw a single entity throughout: two points are not saved while the
    // command runs, but Esc ends them as one entity. With one point nothing remains.
    const Interrupted cases[] = {
        {{L"LINE"}, 0, 0},
        {{L"LINE", L"1,1"}, 0, 0},
        {{L"LINE", L"1,1", L"2,2"}, 1, 0},
        {{L"PLINE"}, 0, 0},
        {{L"PLINE", L"1,1"}, 0, 0},
        {{L"PLINE", L"1,1", L"2,2"}, 0, 1},
        {{L"3DPOLY"}, 0, 0},
        {{L"3DPOLY", L"1,1,1"}, 0, 0},
        {{L"3DPOLY", L"1,1,1", L"2,2,2"}, 0, 1},
        {{L"SPLINE"}, 0, 0},
        {{L"SPLINE", L"1,1"}, 0, 0},
        {{L"SPLINE", L"1,1", L"2,3"}, 0, 1},
        {{L"POINT"}, 0, 0},
        {{L"CIRCLE"}, 0, 0},
        {{L"CIRCLE", L"1,1"}, 0, 0},
        {{L"ARC"}, 0, 0},
        {{L"ARC", L"1,0"}, 0, 0},
        {{L"ARC", L"1,0", L"0,1"}, 0, 0},
        {{L"ARC", L"C"}, 0, 0},
        {{L"ARC", L"C", L"0,0"}, 0, 0},
        {{L"ARC", L"C", L"0,0", L"2"}, 0, 0},
        {{L"ARC", L"C", L"0,0", L"2", L"10"}, 0, 0},
        {{L"ELLIPSE"}, 0, 0},
        {{L"ELLIPSE", L"0,0"}, 0, 0},
        {{L"ELLIPSE", L"0,0", L"10,0"}, 0, 0},
        {{L"ELLIPSE", L"C", L"0,0"}, 0, 0},
        {{L"ELLIPSE", L"C", L"0,0", L"4"}, 0, 0},
        {{L"ELLIPSE", L"A", L"0,0", L"10,0", L"2"}, 0, 0},
        {{L"ELLIPSE", L"A", L"0,0", L"10,0", L"2", L"30"}, 0, 0},
        {{L"RECTANG"}, 0, 0},
        {{L"RECTANG", L"0,0"}, 0, 0},
        {{L"HELIX"}, 0, 0},
        {{L"HELIX", L"0,0"}, 0, 0},
        {{L"HELIX", L"0,0", L"10,0"}, 0, 0},
        {{L"HELIX", L"0,0", L"10,0", L"R"}, 0, 0},
        {{L"TEXT"}, 0, 0},
        {{L"TEXT", L"hi"}, 0, 0},
        {{L"TEXT", L"hi", L"0,0"}, 0, 0},
        {{L"TEXT", L"hi", L"0,0", L"2"}, 0, 0},
        {{L"DIMLINEAR"}, 0, 0},
        {{L"DIMANGULAR", L""}, 0, 0},
        {{L"DIMRADIUS"}, 0, 0},
    };
    for (const Interrupted& c : cases) {
        // Narrowed character by character, which is enough because the typed lines are plain
        // ASCII.
        std::string name;
        for (const wchar_t* line : c.lines)
            name += std::string(line, line + std::wcslen(line)) + " ";
        SCOPED_TRACE(name);
        CommandSession s;
        // A finished line that has to survive both the save and Esc, so a save that writes nothing
        // cannot pass.
        s.typeAll({L"LINE", L"0,0", L"5,5", L""});
        for (const wchar_t* line : c.lines)
            s.type(line);
        // A row whose command had already ended would test neither the save in between nor Esc.
        ASSERT_NE(s.view.commandId, 0);

        const std::vector<int> before(static_cast<std::size_t>(1 + c.finished), EntityTypeLine);
        EXPECT_EQ(savedTypes(s, s.xdg.root() + "/saved.dxf"), before);
        // The figure on screen is still being drawn after the save.
        if (const mmObject* drawn = unfinishedEntity(s.view)) {
            EXPECT_FALSE(drawn->erased);
        }

        s.key(keys::Esc);
        EXPECT_EQ(s.view.commandId, 0);
        const std::vector<int> live = liveTypes(s.drawing.model);
        // For PLINE with two points, one line was there before and Esc adds one entity, so two are
        // live. The count below shows that the added one is not another line.
        EXPECT_EQ(live.size(), before.size() + static_cast<std::size_t>(c.endedByEsc));
        EXPECT_EQ(std::count(live.begin(), live.end(), EntityTypeLine), 1 + c.finished);
    }
}

TEST(UnfinishedEntity, AHatchJoinsTheDrawingOnlyWithItsPattern)
{
    CommandSession s;
    auto square = makePooledEntity<mmPolyline>();
    for (const mmPoint& p : {mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0), mmPoint(0, 10, 0)})
        square->addPoint(p);
    square->closed = true;
    s.add(square);
    s.type(L"HATCH");
    // Selected after HATCH has started, as the answer to its selection prompt; the empty line then
    // closes the selection.
    s.view.selectAll();
    s.type(L"");
    ASSERT_EQ(s.line.line, L"Type pattern name or [Choose from pattern list]: <Choose from list> ");
    const std::vector<int> squareOnly{EntityTypePolyline};
    EXPECT_EQ(savedTypes(s, s.xdg.root() + "/saved.dxf"), squareOnly);
    s.key(keys::Esc);
    EXPECT_EQ(liveTypes(s.drawing.model), squareOnly);
    // The square was added directly and not by a command, so any step found here would come from
    // the cancelled HATCH.
    EXPECT_EQ(s.drawing.undo.depth(), 0);

    s.type(L"HATCH");
    s.view.selectAll();
    s.typeAll({L"", L"SOLID"});
    // The expected list has to follow the sorted type codes, polyline before hatch, and not the
    // order of drawing.
    EXPECT_EQ(liveTypes(s.drawing.model), (std::vector<int>{EntityTypePolyline, EntityTypeHatch}));
    EXPECT_EQ(s.drawing.undo.depth(), 1);
}

} // namespace
