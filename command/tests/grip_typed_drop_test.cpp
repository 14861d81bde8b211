// A point typed while a grip is dragged drops the grip there, as a click at
// that point does: absolute, "@" relative and "@d<a" polar from where the
// grip was, and a lone distance towards the cursor; from the view and from
// the command line, with dynamic input on and off.
#include "app_state.h"
#include "arc.h"
#include "circle.h"
#include "command_session.h"
#include "drawing_data.h"
#include "grip_edit_drop.h"
#include "line.h"
#include "object.h"
#include "polyline.h"
#include "spline.h"
#include "undo_ring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace {

constexpr double Zoom = 10.0; // pixels per drawing unit

double apart(const mmPoint& a, const mmPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

struct KindRow {
    const char* name;
    std::function<mmObject&(CommandSession&)> make;
    mmPoint select; // a point on the entity that a click selects it by
    int grip;
    // How far the edited entity is from meeting the dropped point P while
    // keeping what the drop must not move; 0 when it does.
    std::function<double(const mmObject&, const mmPoint&)> miss;
};

struct FormRow {
    const char* name;
    std::wstring text;
    // The point meant, from the grip's place g (the cursor lies at g + (3, 4)).
    std::function<mmPoint(const mmPoint&)> meant;
};

const KindRow Kinds[] = {
    {"line end",
     [](CommandSession& s) -> mmObject& { return s.addLine(0, 0, 10, 0); },
     mmPoint(3, 0, 0), 2,
     [](const mmObject& e, const mmPoint& p) { return apart(e.vertices[1], p) + apart(e.vertices[0], mmPoint(0, 0, 0)); }},
    {"circle quadrant",
     [](CommandSession& s) -> mmObject& { return s.addCircle(0, 0, 5); },
     mmPoint(5 / std::numbers::sqrt2, 5 / std::numbers::sqrt2, 0), 1,
     [](const mmObject& e, const mmPoint& p) {
         const auto& c = static_cast<const mmCircle&>(e);
         return std::fabs(c.radius - apart(c.vertices[0], p)) + apart(c.vertices[0], mmPoint(0, 0, 0));
     }},
    {"arc middle",
     [](CommandSession& s) -> mmObject& {
         auto a = std::make_shared<mmArc>();
         a->addPoint(mmPoint(0, 0, 0));
         a->radius = 10;
         a->startAngle = 0;
         a->endAngle = 180;
         return s.add(a);
     },
     mmPoint(10 / std::numbers::sqrt2, 10 / std::numbers::sqrt2, 0), 2,
     [](const mmObject& e, const mmPoint& p) {
         // Still between (10, 0) and (-10, 0), now through P.
         const auto& a = static_cast<const mmArc&>(e);
         const mmPoint right(10, 0, 0), left(-10, 0, 0);
         const double ends = std::min(apart(a.grips[1], right) + apart(a.grips[3], left),
                                      apart(a.grips[1], left) + apart(a.grips[3], right));
         return std::fabs(a.radius - apart(a.vertices[0], p)) + ends;
     }},
    {"polyline vertex",
     [](CommandSession& s) -> mmObject& {
         auto pl = std::make_shared<mmPolyline>();
         for (const mmPoint& p : {mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0)})
             pl->addPoint(p);
         return s.add(pl);
     },
     mmPoint(5, 0, 0), 2,
     [](const mmObject& e, const mmPoint& p) {
         return apart(e.vertices[1], p) + apart(e.vertices[0], mmPoint(0, 0, 0)) +
                apart(e.vertices[2], mmPoint(10, 10, 0));
     }},
    {"control-point spline point",
     [](CommandSession& s) -> mmObject& {
         auto sp = std::make_shared<mmSpline>();
         sp->order = 4;
         sp->controlPoints = {0, 0, 0, 6, 8, 0, 14, 8, 0, 20, 0, 0};
         sp->knots = {0, 0, 0, 0, 1, 1, 1, 1};
         sp->controlPointsToVertices();
         sp->tessellate();
         return s.add(sp);
     },
     mmPoint(0, 0, 0), 1,
     [](const mmObject& e, const mmPoint& p) {
         const auto& sp = static_cast<const mmSpline&>(e);
         const auto at = [&](int i) { return mmPoint(sp.controlPoints[3 * i], sp.controlPoints[3 * i + 1], 0); };
         return apart(at(1), p) + apart(at(0), mmPoint(0, 0, 0)) + apart(at(2), mmPoint(14, 8, 0)) +
                (sp.hasFitPoints ? 1.0 : 0.0);
     }},
};

const FormRow Forms[] = {
    {"absolute", L"-12,17", [](const mmPoint&) { return mmPoint(-12, 17, 0); }},
    {"relative", L"@6,-2.5", [](const mmPoint& g) { return mmPoint(g.x + 6, g.y - 2.5, 0); }},
    {"polar", L"@8<30",
     [](const mmPoint& g) { return mmPoint(g.x + 8 * std::cos(std::numbers::pi / 6), g.y + 4, 0); }},
    {"distance towards the cursor", L"2.5", [](const mmPoint& g) { return mmPoint(g.x + 1.5, g.y + 2, 0); }},
};

TEST(GripTypedDrop, ATypedPointEndsTheDragWhereItPoints)
{
    for (const KindRow& kind : Kinds) {
        for (const FormRow& form : Forms) {
            for (const bool dynamicInput : {false, true}) {
                for (const bool fromLine : {false, true}) {
                    SCOPED_TRACE(std::string(kind.name) + ", " + form.name + (dynamicInput ? ", dynamic input" : "") +
                                 (fromLine ? ", command line" : ", view"));
                    CommandSession s;
                    appState().dynInputOn = dynamicInput;
                    s.view.modelViewports.viewportZoom[0] = static_cast<float>(Zoom);
                    s.refreshTransforms();
                    mmObject& entity = kind.make(s);
                    const std::vector<double> before = shapeOf(entity);
                    s.pointAt(kind.select.x, kind.select.y);
                    s.view.onLButtonDown();
                    s.view.onLButtonUp();
                    ASSERT_TRUE(entity.selected);
                    const mmPoint grip = entity.grips[kind.grip];
                    s.pointAt(grip.x, grip.y);
                    ASSERT_TRUE(appState().gripHot);
                    ASSERT_EQ(appState().tempPointIndex, kind.grip);
                    s.view.onLButtonDown();
                    s.view.onLButtonUp();
                    ASSERT_EQ(s.view.commandId, CommandStateGripEdit);
                    // The drag goes on towards g + (3, 4).
                    s.pointAt(grip.x + 3, grip.y + 4);
                    if (fromLine)
                        s.focus = SessionFocus::InputLine;
                    const int undoBefore = s.drawing.undo.depth();

                    s.type(form.text);
                    EXPECT_EQ(s.view.commandId, 0);
                    EXPECT_NEAR(kind.miss(entity, form.meant(grip)), 0.0, 1e-9);
                    EXPECT_EQ(s.drawing.undo.depth(), undoBefore + 1);
                    ASSERT_EQ(s.events.modified.size(), 1u);
                    EXPECT_EQ(s.historyTail(200).find(L"Wrong command"), std::wstring::npos);

                    s.focus = SessionFocus::InputLine;
                    s.type(L"UNDO");
                    const mmObject* back = FindEntity(s.drawing.model, entity.id);
                    ASSERT_NE(back, nullptr);
                    EXPECT_EQ(shapeOf(*back), before) << "one undo step takes the drop back";
                }
            }
        }
    }
}

// A word or four numbers are no point: the
// drag goes on and a click still drops the grip.
TEST(GripTypedDrop, TextThatIsNoPointKeepsTheDragGoing)
{
    for (const wchar_t* text : {L"abc", L"1,2,3,4"}) {
        CommandSession s;
        appState().dynInputOn = false;
        s.view.modelViewports.viewportZoom[0] = static_cast<float>(Zoom);
        s.refreshTransforms();
        mmLine& line = s.addLine(0, 0, 10, 0);
        s.pointAt(3, 0);
        s.view.onLButtonDown();
        s.view.onLButtonUp();
        s.pointAt(10, 0);
        s.view.onLButtonDown();
        s.view.onLButtonUp();
        ASSERT_EQ(s.view.commandId, CommandStateGripEdit);
        s.type(text);
        EXPECT_EQ(s.view.commandId, CommandStateGripEdit) << text;
        EXPECT_NE(s.historyTail(200).find(L"is not a point"), std::wstring::npos) << text;
        EXPECT_NEAR(line.vertices[1].x, 10.0, 1e-12) << text;
        s.pointAt(12, 3);
        s.view.onLButtonDown();
        s.view.onLButtonUp();
        EXPECT_EQ(s.view.commandId, 0) << text;
        EXPECT_NEAR(line.vertices[1].x, 12.0, 1e-9) << text;
        EXPECT_NEAR(line.vertices[1].y, 3.0, 1e-9) << text;
    }
}

} // namespace
