// A command that picks one object to change it refuses one on a locked
// layer and asks again; locked entities still cut, bound and snap.
#include "command_session.h"

#include "app_state.h"
#include "arc.h"
#include "circle.h"
#include "ellipse.h"
#include "command_output.h"
#include "layer.h"
#include "line.h"
#include "polyline.h"
#include "pooled_entity.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int32_t LockedLayerId = 5;
constexpr double Zoom = 10.0; // pixels per drawing unit
const std::wstring Refusal = L"The object is on a locked layer.";

// A session zoomed to ten pixels a unit with a locked layer beside layer 0.
class LockedDrawing {
public:
    CommandSession s;

    LockedDrawing()
    {
        Layer locked = Layer::makeDefault(LockedLayerId, L"Locked");
        locked.locked = true;
        s.drawing.layers[LockedLayerId] = locked;
        s.view.modelViewports.viewportZoom[0] = static_cast<float>(Zoom);
        s.refreshTransforms();
        // What the view says goes to the history, as in the program.
        setCommandOutput(&s.line);
    }
    ~LockedDrawing() { setCommandOutput(nullptr); }
    LockedDrawing(const LockedDrawing&) = delete;
    LockedDrawing& operator=(const LockedDrawing&) = delete;

    void click(double x, double y)
    {
        s.pointAt(x, y);
        s.view.onLButtonDown();
        s.view.onLButtonUp();
    }

    mmObject& on(int32_t layer, EntityPtr entity)
    {
        entity->layerId = layer;
        return s.add(entity);
    }
    mmObject& line(int32_t layer, double x0, double y0, double x1, double y1)
    {
        auto l = makePooledEntity<mmLine>();
        l->addPoint(mmPoint(x0, y0, 0));
        l->addPoint(mmPoint(x1, y1, 0));
        return on(layer, l);
    }
    mmObject& polyline(int32_t layer, std::vector<mmPoint> points)
    {
        auto p = makePooledEntity<mmPolyline>();
        for (const mmPoint& v : points)
            p->addPoint(v);
        return on(layer, p);
    }
    mmObject& circle(int32_t layer, double cx, double cy, double r)
    {
        auto c = makePooledEntity<mmCircle>();
        c->addPoint(mmPoint(cx, cy, 0));
        c->radius = r;
        return on(layer, c);
    }

    mmObject& arc(int32_t layer, double cx, double cy, double r, double start, double end)
    {
        auto a = makePooledEntity<mmArc>(mmPoint(cx, cy, 0));
        a->radius = r;
        a->startAngle = start;
        a->endAngle = end;
        return on(layer, a);
    }
    mmObject& ellipse(int32_t layer, double cx, double cy, double a, double b)
    {
        auto e = makePooledEntity<mmEllipse>();
        e->addPoint(mmPoint(cx, cy, 0));
        e->majorAxis = mmPoint(1, 0, 0);
        e->majorRadius = a;
        e->minorRadius = b;
        e->startAngle = 0.0;
        e->endAngle = 360.0;
        return on(layer, e);
    }

    int liveCount() const
    {
        int n = 0;
        for (const auto& e : s.drawing.model.entities)
            n += e->erased ? 0 : 1;
        return n;
    }
    static std::vector<double> coordinates(const mmObject& e)
    {
        std::vector<double> out;
        for (int i = 0; i < e.vertices.count; ++i) {
            out.push_back(e.vertices[i].x);
            out.push_back(e.vertices[i].y);
        }
        return out;
    }
};

class LockedLayerPicks : public ::testing::Test, protected LockedDrawing {};

// Each command x kind on a locked layer: the click is refused with the
// message, the entity and the drawing stay as they were and the command
// still asks for an object. A vertical line at x = 10 on layer 0 is there to
// cut or bound.
TEST(LockedLayerPicksTable, EveryOneObjectPickRefusesALockedEntity)
{
    struct Row {
        const char* name;
        std::vector<const wchar_t*> typed; // the command and its answers before the pick
        std::function<mmObject&(LockedDrawing&)> make;
        double x, y; // the click on the locked entity
    };
    const auto lockedLine = [](double x0, double x1) {
        return [=](LockedDrawing& t) -> mmObject& { return t.line(LockedLayerId, x0, 0, x1, 0); };
    };
    const auto lockedPolyline = [](LockedDrawing& t) -> mmObject& {
        return t.polyline(LockedLayerId, {mmPoint(-20, 0, 0), mmPoint(20, 0, 0), mmPoint(20, 10, 0)});
    };
    const auto lockedCircle = [](LockedDrawing& t) -> mmObject& { return t.circle(LockedLayerId, 0, 0, 15); };
    const auto lockedEllipse = [](LockedDrawing& t) -> mmObject& { return t.ellipse(LockedLayerId, 0, 0, 15, 8); };
    const auto lockedArc = [](LockedDrawing& t) -> mmObject& { return t.arc(LockedLayerId, 0, 0, 5, 90, 270); };
    const std::vector<Row> rows = {
        {"TRIM line", {L"TRIM", L""}, lockedLine(-20, 20), 15, 0},
        {"TRIM polyline", {L"TRIM", L""}, lockedPolyline, 15, 0},
        {"TRIM circle", {L"TRIM", L""}, lockedCircle, 15, 0},
        {"EXTEND line", {L"EXTEND", L""}, lockedLine(-20, 5), 4, 0},
        {"EXTEND polyline", {L"EXTEND", L""},
         [](LockedDrawing& t) -> mmObject& {
             return t.polyline(LockedLayerId, {mmPoint(-20, 5, 0), mmPoint(-20, 0, 0), mmPoint(5, 0, 0)});
         },
         4, 0},
        {"TRIM ellipse", {L"TRIM", L""}, lockedEllipse, 15, 0},
        {"TRIM arc", {L"TRIM", L""}, lockedArc, -5, 0},
        {"EXTEND arc", {L"EXTEND", L""}, lockedArc, 0, -5},
        {"OFFSET line", {L"OFFSET", L"2"}, lockedLine(-20, 5), -5, 0},
        {"OFFSET ellipse", {L"OFFSET", L"2"}, lockedEllipse, 0, 8},
        {"OFFSET arc", {L"OFFSET", L"2"}, lockedArc, -5, 0},
        {"BREAK ellipse", {L"BREAK"}, lockedEllipse, 0, -8},
        {"BREAK arc", {L"BREAK"}, lockedArc, -5, 0},
        {"OFFSET circle", {L"OFFSET", L"T"}, lockedCircle, 0, -15},
        {"BREAK polyline", {L"BREAK"}, lockedPolyline, -5, 0},
        {"PVERTEXADD polyline", {L"PVERTEXADD"}, lockedPolyline, -5, 0},
        {"PVERTEXDEL polyline", {L"PVERTEXDEL"}, lockedPolyline, -5, 0},
        {"PLINEJOIN polyline", {L"PLINEJOIN"}, lockedPolyline, -5, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LockedDrawing d;
        CommandSession& s = d.s;
        d.line(0, 10, -30, 10, 30);
        const mmObject& target = row.make(d);
        const std::vector<double> before = LockedDrawing::coordinates(target);
        const int live = d.liveCount();

        for (const wchar_t* typed : row.typed)
            s.type(typed);
        const std::wstring prompt = s.line.line;
        const int step = s.view.commandStep;
        d.click(row.x, row.y);

        EXPECT_NE(s.historyTail(200).find(Refusal), std::wstring::npos);
        EXPECT_FALSE(target.erased);
        EXPECT_EQ(LockedDrawing::coordinates(target), before);
        EXPECT_EQ(d.liveCount(), live);
        EXPECT_NE(s.view.commandId, 0);
        EXPECT_EQ(s.view.commandStep, step) << "the step asks again";
        EXPECT_EQ(s.line.line, prompt);
        EXPECT_EQ(s.view.getSelectedCount(), 0);
    }
}

// After the refusal the same TRIM goes on: a line on layer 0 is cut at the
// locked line, and EXTEND lengthens one to it.
TEST_F(LockedLayerPicks, ALockedLineStillCutsAndBounds)
{
    const mmObject& edge = line(LockedLayerId, 10, -30, 10, 30);
    const mmObject& cut = line(0, -20, 0, 20, 0);
    const mmObject& shortLine = line(0, -20, 5, 5, 5);
    s.typeAll({L"TRIM", L""});
    click(10, 20); // the locked edge itself
    EXPECT_NE(s.historyTail(200).find(Refusal), std::wstring::npos);
    click(15, 0);
    EXPECT_TRUE(cut.erased);
    const mmObject& kept = *s.drawing.model.entities.back();
    ASSERT_FALSE(kept.erased);
    EXPECT_EQ(coordinates(kept), (std::vector<double>{-20, 0, 10, 0}));
    s.type(L"");

    s.typeAll({L"EXTEND", L""});
    click(4, 5);
    EXPECT_EQ(coordinates(shortLine), (std::vector<double>{-20, 5, 10, 5}));
    EXPECT_FALSE(edge.erased);
    EXPECT_EQ(coordinates(edge), (std::vector<double>{10, -30, 10, 30}));
}

// A line selected before its layer was locked shows its grips, but a click
// on one does not start dragging it.
TEST_F(LockedLayerPicks, AGripOfALineLockedAfterItsSelectionIsNotGrabbed)
{
    mmObject& target = line(0, 0, 0, 20, 0);
    click(5, 0);
    ASSERT_TRUE(target.selected);
    target.layerId = LockedLayerId;
    s.pointAt(20, 0);
    ASSERT_TRUE(appState().gripHot);
    click(20, 0);
    EXPECT_NE(s.view.commandId, CommandStateGripEdit);
    EXPECT_NE(s.historyTail(200).find(Refusal), std::wstring::npos);
    click(30, 10);
    EXPECT_EQ(coordinates(target), (std::vector<double>{0, 0, 20, 0}));
}

} // namespace
