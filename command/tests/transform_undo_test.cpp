// UNDO of a transform returns every entity kind to the very doubles it had,
// and REDO brings back the edited state: lines keep only their points in the
// step, the other kinds a whole copy, and both must come out exact.
#include "../../files/tests/ezdxf_runner.h"

#include "block.h"
#include "block_ref.h"
#include "command_dimension.h"
#include "command_session.h"
#include "dimension.h"
#include "dxf_context.h"
#include "dxf_dimension_blocks.h"
#include "dxf_open.h"
#include "dxf_writer.h"
#include "edit_kind_scripts.h"
#include "edit_row_check.h"
#include "entity_factory.h"
#include "insert_attribute_scripts.h"
#include "poly_mesh.h"
#include "polyline.h"
#include "pooled_entity.h"
#include "same_entity_state.h"
#include "selection_transform.h"
#include "spline.h"
#include "system_variables.h"
#include "text.h"
#include "undo_ring.h"
#include "view_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// What a kind keeps beside the common fields, as doubles compared bit for bit.
std::vector<double> ownState(const mmObject& e)
{
    std::vector<double> v;
    auto point = [&v](const mmPoint& p) { v.insert(v.end(), {p.x, p.y, p.z}); };
    if (const auto* c = dynamic_cast<const mmCircle*>(&e)) {
        v.push_back(c->radius);
    } else if (const auto* t = dynamic_cast<const mmText*>(&e)) {
        v.insert(v.end(), {t->height, t->rotation, t->widthFactor, t->obliqueAngle, t->textLength,
                           t->firstGlyphOffsetX, t->firstGlyphOffsetY, t->glyphBox.minX, t->glyphBox.minY,
                           t->glyphBox.maxX, t->glyphBox.maxY});
    } else if (const auto* r = dynamic_cast<const mmBlockRef*>(&e)) {
        v.insert(v.end(), {r->scaleX, r->scaleY, r->scaleZ, r->rotation, static_cast<double>(r->children.size())});
        for (const EntityPtr& child : r->children)
            for (int i = 0; i < child->vertices.count; ++i)
                point(child->vertices[i]);
    } else if (const auto* d = dynamic_cast<const mmDimension*>(&e)) {
        for (const mmPoint* p : {&d->P0, &d->P1, &d->P2, &d->P3, &d->P4, &d->P5, &d->P6})
            point(*p);
    } else if (const auto* p = dynamic_cast<const mmPolyline*>(&e)) {
        v.insert(v.end(), p->bulges.begin(), p->bulges.end());
        v.push_back(p->closed);
    } else if (const auto* m = dynamic_cast<const mmPolyMesh*>(&e)) {
        v.push_back(static_cast<double>(m->faces.size()));
        for (const MeshFace& face : m->faces)
            for (int index : face.corners)
                v.push_back(index);
    }
    return v;
}

void expectSameDoubles(const std::vector<double>& a, const std::vector<double>& b)
{
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(double)), 0);
}

// The whole state of a live entity, kept aside.
struct Kept {
    EntityPtr copy;
    std::vector<double> own;
};

Kept keep(const CommandSession& s, const mmObject& e)
{
    Kept k;
    cloneEntity(e, k.copy, s.view.glyphTable, s.view.greyLevel);
    k.copy->extent = e.extent; // a clone leaves its extents to the caller
    k.own = ownState(e);
    return k;
}

void expectState(const mmObject& live, const Kept& kept)
{
    expectSameState(live, *kept.copy);
    expectSameDoubles(ownState(live), kept.own);
}

enum class Kind { Line, Polyline, Circle, Text, Insert, Dimension, Mesh };

const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::Line: return "line";
    case Kind::Polyline: return "polyline";
    case Kind::Circle: return "circle";
    case Kind::Text: return "text";
    case Kind::Insert: return "insert";
    case Kind::Dimension: return "dimension";
    case Kind::Mesh: return "mesh";
    }
    return "";
}

// One entity of the kind, with odd doubles so that an inverse transform
// would not land on them exactly.
mmObject& addEntity(CommandSession& s, Kind kind)
{
    switch (kind) {
    case Kind::Line:
        return s.addLine(0.1, 0.7, 30.3, 10.9);
    case Kind::Polyline: {
        auto p = makePooledEntity<mmPolyline>();
        for (const mmPoint& v : {mmPoint(0.1, 0.3, 0), mmPoint(20.7, 0.3, 0), mmPoint(20.7, 15.1, 0)})
            p->addPoint(v);
        p->bulges = {0.0, 0.41, 0.0};
        return s.add(p);
    }
    case Kind::Circle:
        return s.addCircle(10.3, 5.7, 4.1);
    case Kind::Text:
        s.typeAll({L"TEXT", L"Hello", L"5.3,5.1", L"2.5", L""});
        return *s.drawing.model.entities.back();
    case Kind::Insert: {
        auto block = std::make_shared<mmBlock>(L"Sign", s.drawing.nextBlockId++, 0.0, 0.0, 0.0);
        auto part = makePooledEntity<mmLine>();
        part->addPoint(mmPoint(0, 0, 0));
        part->addPoint(mmPoint(1.3, 0.7, 0));
        block->addObject(part);
        addBlock(s.drawing.model, block);
        auto reference = makePooledEntity<mmBlockRef>();
        reference->setBlockById(block->blockId, s.drawing.model.blocks, nullptr, 1.0f);
        reference->setInsertionPoint(10.1, 10.3, 0);
        return s.add(reference);
    }
    case Kind::Dimension: {
        EntityHandle<mmDimension> d = makeCommandDimension(s.view, DimensionLinear);
        d->vertices[0] = mmPoint(0.3, 0.1, 0);
        d->vertices[1] = mmPoint(10.7, 6.1, 0);
        d->P0 = d->P5 = d->vertices[0];
        d->P1 = d->P4 = d->vertices[1];
        d->P2 = mmPoint(7.1, 12.3, 0);
        // Built twice: the first build places the points the next one starts
        // from, as a dimension read from a file has them.
        d->build(s.view.glyphTable, s.view.greyLevel, 0, 0);
        d->build(s.view.glyphTable, s.view.greyLevel, 0, 0);
        return s.add(d);
    }
    case Kind::Mesh: {
        auto mesh = makePooledEntity<mmPolyMesh>();
        for (const mmPoint& p : {mmPoint(0.1, 0, 0), mmPoint(10.3, 0, 0), mmPoint(10.3, 10.7, 3), mmPoint(0.1, 10.7, 0)})
            mesh->addPoint(p);
        mesh->faces = {MeshFace{{1, 2, -3, 0}}, MeshFace{{-1, 3, 4, 0}}};
        mesh->updateEdges();
        return s.add(mesh);
    }
    }
    return s.addLine(0, 0, 1, 1);
}

struct EditCase {
    const char* name;
    std::vector<const wchar_t*> typed; // after Ctrl+A
};

const std::vector<EditCase>& edits()
{
    static const std::vector<EditCase> cases = {
        {"move", {L"MOVE", L"1.1,2.3", L"4.7,-3.9"}},
        {"rotate", {L"ROTATE", L"1.3,2.9", L"33.7"}},
        {"scale", {L"SCALE", L"1.3,2.9", L"1.7"}},
        {"mirror", {L"MIRROR", L"0.3,0.1", L"7.9,5.3"}},
    };
    return cases;
}

struct TransformCase {
    Kind kind;
    EditCase edit;
};

void PrintTo(const TransformCase& c, std::ostream* os)
{
    *os << kindName(c.kind) << "_" << c.edit.name;
}

class TransformUndo : public ::testing::TestWithParam<TransformCase> {
protected:
    CommandSession s;
};

TEST_P(TransformUndo, UndoRestoresEveryFieldAndRedoReappliesTheEdit)
{
    const TransformCase& c = GetParam();
    mmObject& entity = addEntity(s, c.kind);
    const int32_t id = entity.id;
    const std::size_t entities = s.drawing.model.entities.size();
    const Kept before = keep(s, entity);

    s.pointAt(300, 300);
    s.key(keys::A, L'a', true);
    ASSERT_EQ(s.view.getSelectedCount(), 1);
    for (const wchar_t* text : c.edit.typed)
        s.type(text);
    ASSERT_EQ(s.line.line, L"> ");
    // MIRROR adds a reflected copy and leaves the source; the others change
    // the entity itself.
    const bool mirrored = std::string(c.edit.name) == "mirror";
    mmObject& edited = mirrored ? *s.drawing.model.entities.back() : *FindEntity(s.drawing.model, id);
    ASSERT_EQ(s.drawing.model.entities.size(), entities + (mirrored ? 1 : 0));
    ASSERT_NE(edited.vertices[0].x, before.copy->vertices[0].x) << "the edit must change the entity";
    const Kept after = keep(s, edited);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        s.type(L"UNDO");
        {
            SCOPED_TRACE("after UNDO");
            expectState(*FindEntity(s.drawing.model, id), before);
            if (mirrored) {
                EXPECT_TRUE(edited.erased);
            }
        }
        s.type(L"REDO");
        SCOPED_TRACE("after REDO");
        expectState(edited, after);
        expectState(*FindEntity(s.drawing.model, id), mirrored ? before : after);
    }
}

std::vector<TransformCase> transformCases()
{
    std::vector<TransformCase> cases;
    for (Kind kind : {Kind::Line, Kind::Polyline, Kind::Circle, Kind::Text, Kind::Insert, Kind::Dimension, Kind::Mesh})
        for (const EditCase& edit : edits())
            if (kind != Kind::Dimension || std::string(edit.name) != "mirror") // MIRROR copies no dimension
                cases.push_back({kind, edit});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Kinds, TransformUndo, ::testing::ValuesIn(transformCases()),
                         [](const ::testing::TestParamInfo<TransformCase>& info) {
                             return std::string(kindName(info.param.kind)) + "_" + info.param.edit.name;
                         });

// A grip drag of a line end, then of a circle's quadrant: each UNDO takes
// one drag back exactly.
TEST(TransformUndoGrips, GripMovesUndoExactly)
{
    CommandSession s;
    mmLine& line = s.addLine(0.1, 0.3, 100.7, 0.3);
    mmCircle& circle = s.addCircle(200.3, 0.3, 20.1);
    const Kept lineBefore = keep(s, line);
    const Kept circleBefore = keep(s, circle);
    auto drag = [&s](const mmObject& e, double pickX, double pickY, const mmPoint& grip, double toX, double toY) {
        s.pointAt(pickX, pickY);
        s.view.onLButtonDown();
        s.view.onLButtonUp();
        ASSERT_TRUE(e.selected);
        s.pointAt(grip.x, grip.y);
        s.view.onLButtonDown();
        s.view.onLButtonUp();
        ASSERT_EQ(s.view.commandId, CommandStateGripEdit);
        s.pointAt(toX, toY);
        s.view.onLButtonDown();
        s.view.onLButtonUp();
        s.key(keys::Esc);
        s.key(keys::Esc);
        ASSERT_FALSE(e.selected);
    };
    drag(line, 50, 0.3, mmPoint(100.7, 0.3, 0), 130, 40);
    ASSERT_NE(line.vertices[1].x, lineBefore.copy->vertices[1].x);
    const Kept lineAfter = keep(s, line);
    drag(circle, 180.2, 0.3, mmPoint(220.4, 0.3, 0), 240, 0.3);
    ASSERT_NE(circle.radius, 20.1);
    const Kept circleAfter = keep(s, circle);

    s.type(L"UNDO");
    {
        SCOPED_TRACE("circle");
        expectState(circle, circleBefore);
    }
    expectState(line, lineAfter);
    s.type(L"UNDO");
    expectState(line, lineBefore);
    s.type(L"REDO");
    s.type(L"REDO");
    expectState(line, lineAfter);
    expectState(circle, circleAfter);
}

class TransformUndoSteps : public ::testing::Test {
protected:
    // Lines and a circle, all selected.
    void addAndSelect()
    {
        for (int i = 0; i < 4; ++i)
            lines.push_back(&s.addLine(i + 0.1, 0.3, i + 10.7, 5.9));
        circle = &s.addCircle(3.3, 4.4, 1.7);
        for (mmObject* e : all())
            kept.push_back(keep(s, *e));
        s.view.selectAll();
    }
    std::vector<mmObject*> all()
    {
        std::vector<mmObject*> v(lines.begin(), lines.end());
        v.push_back(circle);
        return v;
    }
    void expectAllAsKept(const std::vector<Kept>& states)
    {
        const std::vector<mmObject*> entities = all();
        for (std::size_t i = 0; i < entities.size(); ++i) {
            SCOPED_TRACE("entity " + std::to_string(i));
            expectState(*entities[i], states[i]);
        }
    }
    std::vector<Kept> keepAll()
    {
        std::vector<Kept> states;
        for (mmObject* e : all())
            states.push_back(keep(s, *e));
        return states;
    }

    CommandSession s;
    std::vector<mmLine*> lines;
    mmCircle* circle = nullptr;
    std::vector<Kept> kept;
};

// One step (as a module's command makes it) that moves, turns and then
// erases: UNDO brings back the state before the move, erased flags and all;
// REDO the state after the erase.
TEST_F(TransformUndoSteps, AMoveTurnAndEraseInOneStep)
{
    addAndSelect();
    UndoRing& ring = s.drawing.undo;
    ring.openStep();
    s.view.commandParams.pointA = mmPoint(0.1, 0.1, 0);
    s.view.commandParams.pointB = mmPoint(3.7, -2.9, 0);
    moveSelection(s.view);
    rotateSelection(s.view, 21.3, true);
    // The first line alone is erased.
    s.view.deselectAll();
    s.view.addToSelection(lines[0]->id, true);
    s.view.addToSelection(circle->id, true);
    eraseSelection(s.view);
    ring.closeStep();
    ASSERT_TRUE(lines[0]->erased);
    ASSERT_FALSE(lines[1]->erased);
    s.view.deselectAll();
    const std::vector<Kept> done = keepAll();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        s.type(L"UNDO");
        expectAllAsKept(kept);
        s.type(L"REDO");
        expectAllAsKept(done);
    }
    s.type(L"UNDO");
    EXPECT_FALSE(ring.canUndo());
}

// An edit already in the open step decides what UNDO returns to, whichever
// record a later edit of the same entity makes.
TEST_F(TransformUndoSteps, TheFirstStateInAStepWins)
{
    addAndSelect();
    UndoRing& ring = s.drawing.undo;
    ring.openStep();
    // A whole copy of the first line first (a module's property edit).
    pushEntityUndo(ring, *lines[0], false, nullptr, 1.0f);
    lines[0]->layerId = 3;
    s.view.commandParams.pointA = mmPoint(0, 0, 0);
    s.view.commandParams.pointB = mmPoint(1.3, 1.9, 0);
    moveSelection(s.view);
    scaleSelection(s.view, 0.37, true);
    ring.closeStep();
    s.view.deselectAll();
    const std::vector<Kept> done = keepAll();

    s.type(L"UNDO");
    expectAllAsKept(kept);
    s.type(L"REDO");
    expectAllAsKept(done);
}

// Past 100 steps the oldest falls out: 101 moves of a line, and UNDO walks
// back to the state after the first move, exactly.
TEST_F(TransformUndoSteps, AHundredStepsWrapAndStayExact)
{
    mmLine& line = s.addLine(0.1, 0.3, 10.7, 5.9);
    std::vector<Kept> states{keep(s, line)};
    for (int i = 0; i < 101; ++i) {
        s.view.selectAll();
        s.typeAll({L"MOVE", L"0,0", i % 2 ? L"0.7,-0.3" : L"-0.1,0.9"});
        states.push_back(keep(s, line));
    }
    for (int i = 101; i > 1; --i) {
        s.type(L"UNDO");
        expectState(line, states[static_cast<std::size_t>(i) - 1]);
    }
    EXPECT_FALSE(s.drawing.undo.canUndo());
    s.type(L"UNDO");
    expectState(line, states[1]);
    for (int i = 0; i < 100; ++i)
        s.type(L"REDO");
    expectState(line, states.back());
}

// Drawings other programs write, every kind in them selected and edited at
// once: UNDO gives each entity back field for field (extents too, which
// drawing and picking go by), REDO the edited state, neither leaves anything
// selected (not even what the edit left selected), and the file saved after
// the UNDO holds the drawing as read.
// Hatches bounded by edges alone, away from the origin: a square of lines,
// a slot of lines and arcs, a lens of elliptical arcs and a spline's.
const char* const MakeEdgeHatchesScript = R"(import sys
import ezdxf
doc = ezdxf.new('R2000')
msp = doc.modelspace()
def hatch(pattern):
    h = msp.add_hatch()
    h.set_pattern_fill(pattern, scale=5)
    return h.paths.add_edge_path(flags=1)
square = hatch('ANSI31')
for a, b in [((1000, 1000), (2000, 1000)), ((2000, 1000), (2000, 2000)), ((2000, 2000), (1000, 2000)),
             ((1000, 2000), (1000, 1000))]:
    square.add_line(a, b)
slot = hatch('ANSI37')
slot.add_line((3000, 1000), (3600, 1000))
slot.add_arc((3600, 1100), 100, -90, 90)
slot.add_line((3600, 1200), (3000, 1200))
slot.add_arc((3000, 1100), 100, 90, 270)
lens = hatch('ANSI31')
lens.add_ellipse((5000, 1000), major_axis=(300, 0), ratio=0.5, start_angle=0, end_angle=180)
lens.add_ellipse((5000, 1000), major_axis=(300, 0), ratio=0.5, start_angle=180, end_angle=360)
wave = hatch('ANSI31')
wave.add_spline(control_points=[(7000, 1000), (7200, 1400), (7400, 1400), (7600, 1000)],
                knot_values=[0, 0, 0, 0, 1, 1, 1, 1], degree=3)
wave.add_line((7600, 1000), (7000, 1000))
doc.saveas(sys.argv[1])
)";

struct ReadDrawingEdit {
    const char* name;
    const char* makeScript;
    std::vector<const wchar_t*> typed; // after everything is selected
};

void PrintTo(const ReadDrawingEdit& c, std::ostream* os)
{
    *os << c.name;
}

class ReadDrawingUndo : public ::testing::TestWithParam<ReadDrawingEdit> {
protected:
    std::vector<Kept> keepAll()
    {
        std::vector<Kept> states;
        for (const EntityPtr& e : s.drawing.model.entities)
            states.push_back(keep(s, *e));
        return states;
    }
    void expectAllAsKept(const std::vector<Kept>& states)
    {
        ASSERT_EQ(s.drawing.model.entities.size(), states.size());
        for (std::size_t i = 0; i < states.size(); ++i) {
            const mmObject& e = *s.drawing.model.entities[i];
            SCOPED_TRACE("entity " + std::to_string(e.id) + " of type " + std::to_string(e.typeCode));
            expectState(e, states[i]);
        }
    }
    void expectNothingSelected()
    {
        EXPECT_EQ(s.view.getSelectedCount(), 0);
        for (const EntityPtr& e : s.drawing.model.entities)
            EXPECT_FALSE(e->selected) << "entity " << e->id;
    }

    CommandSession s;
};

TEST_P(ReadDrawingUndo, UndoGivesBackEveryEntityAndTheFileAsRead)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const ReadDrawingEdit& c = GetParam();
    ScopedTempDir dir;
    const std::filesystem::path made = dir.file("made.dxf");
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(dir.path(), c.makeScript, made));
    ASSERT_TRUE(readDxfDrawing(made, s.drawing, defaultDxfHost(), nullptr, &s.drawing.imageDefs,
                               &s.drawing.imageHandles)
                    .opened());
    const std::vector<Kept> before = keepAll();

    // Without the echo a command leaves its selection in place.
    SetSysVarInt(L"CMDECHO", 0);
    s.view.selectAll();
    for (const wchar_t* text : c.typed)
        s.type(text);
    ASSERT_EQ(s.view.commandId, 0) << s.historyTail(400);
    const std::vector<Kept> after = keepAll();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        s.type(L"UNDO");
        {
            SCOPED_TRACE("after UNDO");
            expectAllAsKept(before);
            expectNothingSelected();
        }
        s.type(L"REDO");
        SCOPED_TRACE("after REDO");
        expectAllAsKept(after);
        expectNothingSelected();
    }
    s.type(L"UNDO");
    s.type(L"MOVE");
    EXPECT_EQ(s.line.line, L"Select object(s) to move: ") << "MOVE must ask for objects after an UNDO";

    const std::filesystem::path saved = dir.file("saved.dxf");
    buildDimensionBlocks(s.drawing, s.view.glyphTable);
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(saved, s.drawing, &s.drawing.imageDefs, error)) << testing::PrintToString(error);
    const EditRow asRead{"as_read", {}, 1, 0, 0, 1, 0, 0, 1, false};
    expectEditRowCheckSaysOk(dir.path(),
                             c.makeScript == MakeInsertWithAttributes ? CheckAttributes : CheckEditedKindsScript, made,
                             saved, asRead);
}

std::vector<ReadDrawingEdit> readDrawingEdits()
{
    return {{"every_kind_move", MakeEveryKindScript, {L"MOVE", L"0,0", L"500,0"}},
            {"every_kind_rotate", MakeEveryKindScript, {L"ROTATE", L"1.3,2.9", L"33.7"}},
            {"every_kind_erase", MakeEveryKindScript, {L"ERASE"}},
            {"attributes_move", MakeInsertWithAttributes, {L"MOVE", L"0,0", L"500,0"}},
            {"attributes_rotate", MakeInsertWithAttributes, {L"ROTATE", L"1.3,2.9", L"33.7"}},
            {"attributes_erase", MakeInsertWithAttributes, {L"ERASE"}},
            {"edge_hatches_move", MakeEdgeHatchesScript, {L"MOVE", L"0,0", L"500,0"}},
            {"edge_hatches_rotate", MakeEdgeHatchesScript, {L"ROTATE", L"1.3,2.9", L"33.7"}},
            {"edge_hatches_erase", MakeEdgeHatchesScript, {L"ERASE"}}};
}

INSTANTIATE_TEST_SUITE_P(Edits, ReadDrawingUndo, ::testing::ValuesIn(readDrawingEdits()),
                         [](const ::testing::TestParamInfo<ReadDrawingEdit>& info) {
                             return std::string(info.param.name);
                         });

// Site coordinates: the view's offset changes between a spline's MOVE and
// its UNDO (a zoom to extents). UNDO and REDO leave the spline in the
// view's present frame, its points in the drawing where they belong.
TEST(TransformUndoAtSite, SplineTakesTheViewsPresentOffset)
{
    CommandSession s;
    auto curve = makePooledEntity<mmSpline>();
    for (const mmPoint& p : {mmPoint(1e6, 1e6, 0), mmPoint(1e6, 1e6 + 100, 0), mmPoint(1e6 + 100, 1e6 + 100, 0),
                             mmPoint(1e6 + 100, 1e6, 0)})
        curve->controlPoints.insert(curve->controlPoints.end(), {p.x, p.y, p.z});
    curve->order = 4;
    curve->knots = {0, 0, 0, 0, 1, 1, 1, 1};
    mmSpline& spline = s.add(curve);
    s.addLine(1e6 + 500, 1e6, 1e6 + 600, 1e6 + 50);
    std::wstring message;
    s.view.zoomExtents(message);
    const auto worldX = [&spline](std::size_t point) { return spline.controlPoints[3 * point] + spline.offsetX; };

    s.view.addToSelection(spline.id, true);
    s.typeAll({L"MOVE", L"0,0", L"-1000,0"});
    ASSERT_EQ(worldX(0), 1e6 - 1000);
    s.view.zoomExtents(message);
    ASSERT_EQ(s.view.coordOffset.x, 1e6 - 1000);

    s.type(L"UNDO");
    EXPECT_EQ(spline.offsetX, s.view.coordOffset.x);
    EXPECT_EQ(worldX(0), 1e6);
    EXPECT_EQ(worldX(3), 1e6 + 100);
    s.view.zoomExtents(message);
    ASSERT_EQ(s.view.coordOffset.x, 1e6);
    s.type(L"REDO");
    EXPECT_EQ(spline.offsetX, s.view.coordOffset.x);
    EXPECT_EQ(worldX(0), 1e6 - 1000);
}

} // namespace
