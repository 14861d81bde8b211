// TRIM, EXTEND, OFFSET, BREAK and EXPLODE clicked on each kind of the
// drawing ezdxf makes with one entity of each kind: a kind the edit cannot
// change is refused with the message that names it and the drawing stays as
// it was; one it can change is taken without a refusal.
#include "../../files/tests/ezdxf_runner.h"

#include "command_output.h"
#include "command_session.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "edit_kind_scripts.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::wstring LockedRefusal = L"The object is on a locked layer.";

// The nth entity of the kind (from 0), in the drawing's order.
mmObject* nthOfKind(CommandSession& s, int type, int nth)
{
    for (const auto& e : s.drawing.model.entities)
        if (e->typeCode == type && nth-- == 0)
            return e.get();
    return nullptr;
}

struct Kind {
    const char* name; // as the messages name it
    int type;
    int nth;
    int grip;    // a grip on the outline to click, or -1
    double x, y; // else this point
};

struct Edit {
    const char* name;
    std::vector<const wchar_t*> typed; // before the click
    bool sideClick;                    // a second click beside the first
};

// What the edit makes of a click on the kind: the locked layer's refusal or
// its first error, else "changed" or "kept" by whether the drawing changed.
std::wstring outcomeOfClick(const std::filesystem::path& made, const Kind& kind, const Edit& edit,
                            bool hoverFirst = true)
{
    CommandSession s;
    if (!readDxfDrawing(made, s.drawing, defaultDxfHost(), nullptr, &s.drawing.imageDefs, &s.drawing.imageHandles)
             .opened())
        return L"<not read>";
    mmObject* entity = nthOfKind(s, kind.type, kind.nth);
    if (!entity)
        return L"<no such entity>";
    entity->updateGrips();
    const double x = kind.grip >= 0 ? entity->grips[kind.grip].x : kind.x;
    const double y = kind.grip >= 0 ? entity->grips[kind.grip].y : kind.y;
    const DrawingRect box = entity->extent;
    s.view.zoomWindow(box.minX - 3, box.minY - 3, box.maxX + 3, box.maxY + 3, 0);
    s.refreshTransforms();
    const std::size_t liveBefore = s.drawing.model.entities.size();
    const int undoBefore = s.drawing.undo.depth();
    for (const wchar_t* line : edit.typed)
        s.type(line);
    const std::size_t from = s.line.history.size();
    s.pointAt(x, y);
    // The pick under the cursor finds it first: the click lands on it.
    s.view.findEntityUnderCursor();
    if (hoverFirst && s.view.hoverId != entity->id)
        return L"<the click misses it>";
    s.view.onLButtonDown();
    s.view.onLButtonUp();
    if (edit.sideClick) {
        s.pointAt(x + 0.5, y + 0.7);
        s.view.onLButtonDown();
        s.view.onLButtonUp();
    }
    const bool kept = s.drawing.model.entities.size() == liveBefore && s.drawing.undo.depth() == undoBefore &&
                      !entity->erased;
    const std::wstring after = s.line.history.substr(from);
    if (after.find(LockedRefusal) != std::wstring::npos)
        return kept ? LockedRefusal : LockedRefusal + L" but changed";
    const std::size_t error = after.find(L"Error: ");
    if (error == std::wstring::npos)
        return kept ? L"kept" : L"changed";
    const std::size_t end = after.find(L'\n', error);
    const std::wstring refusal = after.substr(error, end == std::wstring::npos ? std::wstring::npos : end - error);
    return kept ? refusal : refusal + L" but changed";
}

// Each kind at a point of its outline: a grip on it, or the dimension's
// first extension line (its writer drew no line between the outside
// arrows). The polylines' first vertex starts a bulge arc in the second.
const Kind Kinds[] = {
    {"LINE", EntityTypeLine, 0, 1, 0, 0},
    {"2D POLYLINE", EntityTypePolyline, 0, 0, 0, 0},
    {"2D POLYLINE", EntityTypePolyline, 1, 0, 0, 0},
    {"3D POLYLINE", EntityType3DPolyline, 0, 0, 0, 0},
    {"3DFACE", EntityTypePolyMesh, 0, 0, 0, 0},
    {"SOLID", EntityTypePolyMesh, 1, 0, 0, 0},
    {"TRACE", EntityTypePolyMesh, 2, 0, 0, 0},
    {"CIRCLE", EntityTypeCircle, 0, 1, 0, 0},
    {"ARC", EntityTypeArc, 0, 1, 0, 0},
    {"ELLIPSE", EntityTypeEllipse, 0, 5, 0, 0},
    {"TEXT", EntityTypeText, 0, 0, 0, 0},
    {"MTEXT", EntityTypeMText, 0, 0, 0, 0},
    {"RASTER", EntityTypeRasterImage, 0, 0, 0, 0},
    {"DIMENSION", EntityTypeDimension, 0, -1, 30, 2},
    {"BLOCKREF", EntityTypeBlockRef, 0, 0, 0, 0},
    {"BLOCKREF", EntityTypeBlockRef, 1, 0, 0, 0},
    {"SPLINE", EntityTypeSpline, 0, 0, 0, 0},
    {"POINT", EntityTypePoint, 0, 0, 0, 0},
    {"HATCH", EntityTypeHatch, 0, 0, 0, 0},
};
// What each edit does: "" refuses with its own message naming the kind,
// else the kinds it takes (nothing crosses or bounds them here, so TRIM,
// EXTEND and BREAK keep the drawing as it was; OFFSET adds a copy and
// EXPLODE replaces the reference).
struct Edit2 {
    Edit edit;
    std::wstring refusal; // with %s for the kind's name, or one text
    std::vector<const char*> takes;
    const wchar_t* taken;
};
const Edit2 Edits[] = {
    {{"TRIM", {L"TRIM", L""}, false}, L"Error: %s objects cannot be trimmed!",
     {"LINE", "2D POLYLINE", "3D POLYLINE", "CIRCLE", "ARC", "ELLIPSE", "SPLINE"}, L"kept"},
    {{"EXTEND", {L"EXTEND", L""}, false}, L"Error: %s objects cannot be extended!",
     {"LINE", "2D POLYLINE", "3D POLYLINE", "ARC", "ELLIPSE"}, L"kept"},
    {{"OFFSET", {L"OFFSET", L"1"}, true}, L"Error: This kind of object cannot be offset!",
     {"LINE", "2D POLYLINE", "3D POLYLINE", "CIRCLE", "ARC", "ELLIPSE", "SPLINE"}, L"changed"},
    {{"BREAK", {L"BREAK"}, false}, L"Error: You must select polyline object!",
     {"2D POLYLINE", "3D POLYLINE", "SPLINE"}, L"kept"},
    {{"EXPLODE", {L"EXPLODE"}, false}, L"Error: You must select BlockReference object!", {"BLOCKREF"},
     L"changed"},
};

TEST(OneObjectEditsEveryKind, EachKindIsTakenOrRefusedByName)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    ScopedTempDir dir;
    const std::filesystem::path made = dir.file("made.dxf");
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(dir.path(), MakeEveryKindScript, made));

    for (const Edit2& e : Edits) {
        for (const Kind& kind : Kinds) {
            SCOPED_TRACE(testing::Message() << e.edit.name << " of the " << kind.name << " (" << kind.nth << ")");
            const std::string name(kind.name);
            const bool taken = std::find(e.takes.begin(), e.takes.end(), name) != e.takes.end();
            std::wstring expected = e.refusal;
            if (const std::size_t at = expected.find(L"%s"); at != std::wstring::npos)
                expected.replace(at, 2, std::wstring(name.begin(), name.end()));
            EXPECT_EQ(outcomeOfClick(made, kind, e.edit), taken ? std::wstring(e.taken) : expected);
        }
    }
}

// Every kind moved to a layer "L" of the state, by ezdxf.
const char* const OnLayerScript = R"(import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
layer = doc.layers.add('L')
layer.lock() if STATE == 'locked' else layer.freeze()
for e in doc.modelspace():
    e.dxf.layer = 'L'
doc.saveas(sys.argv[1])
)";

// On a locked layer every kind is left out of Ctrl+A and of a window, and
// refused by each edit that picks one, and the drawing stays; on a frozen
// one a click does not even find it.
TEST(OneObjectEditsEveryKind, OnALockedOrFrozenLayerNoKindIsTaken)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    ScopedTempDir dir;
    for (const std::string state : {"locked", "frozen"}) {
        const std::filesystem::path made = dir.file(state + ".dxf");
        ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(dir.path(), MakeEveryKindScript, made));
        const std::string script = "STATE = '" + state + "'\n" + OnLayerScript;
        int exitCode = -1;
        const std::vector<std::string> moving = runEzdxfScript(dir.path(), script, made, exitCode);
        ASSERT_EQ(exitCode, 0) << testing::PrintToString(moving);
        if (state == "locked") {
            // Ctrl+A and a crossing window over everything take nothing and
            // say how many they left out.
            CommandSession s;
            ASSERT_TRUE(readDxfDrawing(made, s.drawing, defaultDxfHost(), nullptr, &s.drawing.imageDefs,
                                       &s.drawing.imageHandles)
                            .opened());
            // What the view says goes to the history, as in the program.
            struct Output {
                explicit Output(CommandOutput& line) { setCommandOutput(&line); }
                ~Output() { setCommandOutput(nullptr); }
            } output(s.line);
            const std::wstring leftOut =
                std::to_wstring(s.drawing.model.entities.size()) + L" objects on locked layers left out.";
            s.view.selectAll();
            EXPECT_EQ(s.view.getSelectedCount(), 0);
            EXPECT_EQ(s.line.pendingMessage, L"\n_select_all_ > 0 objects selected. " + leftOut);
            ASSERT_TRUE(s.view.zoomWindow(-10, -10, 150, 40, 0));
            s.refreshTransforms();
            s.pointAt(149, 39);
            s.view.selectionWindowClick();
            s.pointAt(-9, -9);
            s.view.stretchRubberRect(-9, -9);
            s.view.selectionWindowClick();
            EXPECT_EQ(s.view.getSelectedCount(), 0);
            EXPECT_NE(s.line.history.find(leftOut), std::wstring::npos) << s.historyTail(300);
        }
        const std::wstring expected = state == "locked" ? LockedRefusal : L"<the click misses it>";
        for (const Edit2& e : Edits) {
            for (const Kind& kind : Kinds) {
                SCOPED_TRACE(testing::Message() << e.edit.name << " of the " << kind.name << " (" << kind.nth
                                                << ") on a " << state << " layer");
                EXPECT_EQ(outcomeOfClick(made, kind, e.edit, state == "frozen"), expected);
            }
        }
    }
}

} // namespace
