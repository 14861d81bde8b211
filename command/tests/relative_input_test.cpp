// "@x,y" and "@d<a" typed after a point of a command are taken from that
// point, whether it was typed or picked, in the drawing and editing commands.
#include "app_state.h"
#include "arc.h"
#include "circle.h"
#include "command_session.h"
#include "line.h"
#include "view_keys.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Vertex = std::array<double, 3>;

// SourceLine is the line the test draws itself, for commands that change an object in place.
// Newest is the last entity not erased, for commands that add one, such as COPY followed by PASTE,
// MIRROR or CIRCLE.
enum class Checked { SourceLine, Newest };

// One typed session with its expected result. The defaults suit the common row: a negative radius
// skips the radius check, and the idle prompt means that the command has ended. A row that should
// leave its command open has to give both, since prompt comes after radius.
struct RelativeRow {
    const char* name;
    std::vector<std::wstring> input; // after the line (0,0)-(10,0) is selected
    Checked which;
    std::vector<Vertex> vertices; // the first vertices of the entity checked
    double radius = -1.0;         // a circle's or arc's, when >= 0
    const wchar_t* prompt = L"> ";
};

// GoogleTest finds this by argument type and prints the row's name when a case fails, instead of a
// dump of the struct's bytes.
void PrintTo(const RelativeRow& row, std::ostream* os)
{
    *os << row.name;
}

// Walks the entity list from its end, so the latest addition that is not erased wins. Erased
// entities stay in the list with their flag set and have to be stepped over.
const mmObject* newestLive(CommandSession& s)
{
    const auto& list = s.drawing.model.entities;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (!(*it)->erased)
            return it->get();
    }
    // With nothing live left the caller gets null, which expectEntity reports as a failure.
    return nullptr;
}

// The ASSERT checks leave only this helper, not the test that called it, so a caller goes on to
// check its prompt even after a missing entity.
void expectEntity(const mmObject* e, const std::vector<Vertex>& vertices, double radius)
{
    ASSERT_NE(e, nullptr);
    // The expected vertices are a prefix: an entity may hold more than the row lists. The ellipse
    // row, for instance, names only the first one, its centre.
    ASSERT_GE(e->vertices.count, static_cast<int>(vertices.size()));
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const mmPoint& p = e->vertices[static_cast<int>(i)];
        EXPECT_NEAR(p.x, vertices[i][0], 1e-6) << "vertex " << i;
        EXPECT_NEAR(p.y, vertices[i][1], 1e-6) << "vertex " << i;
        EXPECT_NEAR(p.z, vertices[i][2], 1e-6) << "vertex " << i;
    }
    if (radius < 0.0)
        return;
    // A row with a radius must end in a circle or an arc. Any other type is a failure rather than
    // a skipped check.
    if (const auto* circle = dynamic_cast<const mmCircle*>(e))
        EXPECT_NEAR(circle->radius, radius, 1e-6);
    else if (const auto* arc = dynamic_cast<const mmArc*>(e))
        EXPECT_NEAR(arc->radius, radius, 1e-6);
    else
        ADD_FAILURE() << "no circle or arc";
}

class TypedRelativeInput : public ::testing::TestWithParam<RelativeRow> {};

TEST_P(TypedRelativeInput, StartsFromTheCommandsLastPoint)
{
    const RelativeRow& row = GetParam();
    CommandSession s;
    s.pointAt(-300, -300); // the cursor away from everything
    // The reference is read again after the commands have run, so SourceLine rows also need the
    // command to change this very object and not replace it.
    const mmLine& source = s.addLine(0, 0, 10, 0);
    // With the line selected beforehand, MOVE, ROTATE, SCALE and MIRROR take the first typed line
    // as a point and not as an answer to a selection prompt.
    s.view.selectAll();
    for (const std::wstring& line : row.input)
        s.type(line);
    expectEntity(row.which == Checked::SourceLine ? &source : newestLive(s), row.vertices, row.radius);
    // Catches a command that gave the right geometry but is still waiting for input, or one that
    // ended where it should have asked again.
    EXPECT_EQ(s.line.line, row.prompt);
}

// The far base points show where "@" starts. MOVE from 1000,0 with "@0,8" ends at 1000,8, a shift
// of (0,8); measured from the origin the shift would be (-1000,8). ROTATE about 10,0 with "@0,5"
// points straight up, so 90 degrees, and (0,0) lands on (10,-10). SCALE with "@0,2" takes the
// distance 2 as its factor: 10 - 2 * 10 = -10. With "@0,0" the distance is 0, which is refused,
// and the prompt stays. Row names become test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Commands, TypedRelativeInput,
    ::testing::Values(
        RelativeRow{"move_relative", {L"MOVE", L"1000,0", L"@0,8"}, Checked::SourceLine, {{0, 8, 0}, {10, 8, 0}}},
        RelativeRow{"move_relative_polar", {L"MOVE", L"1000,0", L"@8<90"}, Checked::SourceLine,
                    {{0, 8, 0}, {10, 8, 0}}},
        RelativeRow{"move_absolute", {L"MOVE", L"1000,0", L"1000,8"}, Checked::SourceLine, {{0, 8, 0}, {10, 8, 0}}},
        RelativeRow{"move_polar_base", {L"MOVE", L"10<90", L"@5,0"}, Checked::SourceLine, {{5, 0, 0}, {15, 0, 0}}},
        RelativeRow{"copy_base_then_paste", {L"COPY", L"1000,0", L"PASTE", L"@0,8"}, Checked::Newest,
                    {{0, 8, 0}, {10, 8, 0}}},
        RelativeRow{"rotate_second_point", {L"ROTATE", L"10,0", L"@0,5"}, Checked::SourceLine,
                    {{10, -10, 0}, {10, 0, 0}}},
        RelativeRow{"rotate_second_point_polar", {L"ROTATE", L"10,0", L"@5<180"}, Checked::SourceLine,
                    {{20, 0, 0}, {10, 0, 0}}},
        RelativeRow{"rotate_angle_typed", {L"ROTATE", L"10,0", L"90"}, Checked::SourceLine,
                    {{10, -10, 0}, {10, 0, 0}}},
        RelativeRow{"scale_second_point", {L"SCALE", L"10,0", L"@0,2"}, Checked::SourceLine,
                    {{-10, 0, 0}, {10, 0, 0}}},
        RelativeRow{"scale_second_point_on_base", {L"SCALE", L"10,0", L"@0,0"}, Checked::SourceLine,
                    {{0, 0, 0}, {10, 0, 0}}, -1.0, L"Specify scale factor or [Copy]: "},
        RelativeRow{"mirror_second_point", {L"MIRROR", L"1000,0", L"@0,10"}, Checked::Newest,
                    {{2000, 0, 0}, {1990, 0, 0}}},
        RelativeRow{"mirror_second_point_polar", {L"MIRROR", L"5,0", L"@10<90"}, Checked::Newest,
                    {{10, 0, 0}, {0, 0, 0}}},
        RelativeRow{"circle_radius_point", {L"CIRCLE", L"1000,0", L"@3,4"}, Checked::Newest, {{1000, 0, 0}}, 5.0},
        RelativeRow{"circle_radius_typed", {L"CIRCLE", L"1000,0", L"4"}, Checked::Newest, {{1000, 0, 0}}, 4.0},
        RelativeRow{"arc_centre_radius_point", {L"ARC", L"C", L"1000,0", L"@0,5", L"0", L"90"}, Checked::Newest,
                    {{1000, 0, 0}}, 5.0},
        RelativeRow{"line_second_point", {L"LINE", L"1000,0", L"@0,8", L""}, Checked::Newest,
                    {{1000, 0, 0}, {1000, 8, 0}}},
        RelativeRow{"rectangle_second_corner", {L"RECTANG", L"1000,0", L"@10,5"}, Checked::Newest,
                    {{1000, 0, 0}, {1010, 0, 0}, {1010, 5, 0}, {1000, 5, 0}}},
        RelativeRow{"point_after_a_line", {L"LINE", L"1000,0", L"@0,8", L"", L"POINT", L"@1,1"}, Checked::Newest,
                    {{1001, 9, 0}}},
        RelativeRow{"ellipse_second_axis_end", {L"ELLIPSE", L"1000,0", L"@10,0", L"3"}, Checked::Newest,
                    {{1005, 0, 0}}},
        // Characters before "@" make no point: refused, the prompt asks again.
        RelativeRow{"move_text_before_at_refused", {L"MOVE", L"1000,0", L"5@10,0", L"@0,8"}, Checked::SourceLine,
                    {{0, 8, 0}, {10, 8, 0}}},
        RelativeRow{"rotate_text_before_at_refused", {L"ROTATE", L"10,0", L"5@10<45", L"90"}, Checked::SourceLine,
                    {{10, -10, 0}, {10, 0, 0}}},
        RelativeRow{"circle_radius_text_before_at_refused", {L"CIRCLE", L"1000,0", L"5@3,4", L"4"}, Checked::Newest,
                    {{1000, 0, 0}}, 4.0},
        RelativeRow{"line_text_before_at_refused", {L"LINE", L"1000,0", L"2@0,8", L"@0,8", L""}, Checked::Newest,
                    {{1000, 0, 0}, {1000, 8, 0}}},
        RelativeRow{"poly3d_three_parts", {L"3DPOLY", L"0,0,5", L"@1,0,1", L""}, Checked::Newest,
                    {{0, 0, 5}, {1, 0, 6}}}),
    [](const ::testing::TestParamInfo<RelativeRow>& info) { return std::string(info.param.name); });

// A full click at a drawing point. The button handlers take no position, so the cursor has to be
// moved there before the press.
void click(CommandSession& s, double x, double y)
{
    s.pointAt(x, y);
    s.view.onLButtonDown();
    s.view.onLButtonUp();
}

// Like RelativeRow, but the first point is a click and the lines in after follow it. There is no
// prompt field because each row has to end at the idle prompt.
struct PickedRow {
    const char* name;
    const wchar_t* command;
    double x, y; // the picked point
    std::vector<std::wstring> after;
    Checked which;
    std::vector<Vertex> vertices;
    double radius = -1.0;
};

void PrintTo(const PickedRow& row, std::ostream* os)
{
    *os << row.name;
}

class PickedThenRelative : public ::testing::TestWithParam<PickedRow> {};

TEST_P(PickedThenRelative, StartsFromThePick)
{
    const PickedRow& row = GetParam();
    CommandSession s;
    const mmLine& source = s.addLine(0, 0, 10, 0);
    s.view.selectAll();
    s.type(row.command);
    click(s, row.x, row.y);
    // The cursor leaves the picked point before anything relative is typed. An "@" measured from
    // the cursor instead of from the pick would then give a visibly different result.
    s.pointAt(-300, -300);
    for (const std::wstring& line : row.after)
        s.type(line);
    expectEntity(row.which == Checked::SourceLine ? &source : newestLive(s), row.vertices, row.radius);
    EXPECT_EQ(s.line.line, L"> ");
}

// ROTATE about the pick (100,50) with "@0,5" turns by 90 degrees: (0,0) lies at (-100,-50) from
// the base, turns to (50,-100) and lands on (150,-50). The two PASTE rows reach the same place,
// since "@0,8" from the pick is 100,58.
INSTANTIATE_TEST_SUITE_P(
    Commands, PickedThenRelative,
    ::testing::Values(PickedRow{"move", L"MOVE", 100, 50, {L"@0,8"}, Checked::SourceLine, {{0, 8, 0}, {10, 8, 0}}},
                      PickedRow{"copy_then_paste", L"COPY", 100, 50, {L"PASTE", L"@0,8"}, Checked::Newest,
                                {{0, 8, 0}, {10, 8, 0}}},
                      PickedRow{"copy_then_paste_absolute", L"COPY", 100, 50, {L"PASTE", L"100,58"},
                                Checked::Newest, {{0, 8, 0}, {10, 8, 0}}},
                      PickedRow{"rotate", L"ROTATE", 100, 50, {L"@0,5"}, Checked::SourceLine,
                                {{150, -50, 0}, {150, -40, 0}}},
                      PickedRow{"mirror", L"MIRROR", 100, 50, {L"@0,10"}, Checked::Newest,
                                {{200, 0, 0}, {190, 0, 0}}},
                      PickedRow{"circle", L"CIRCLE", 100, 50, {L"@3,4"}, Checked::Newest, {{100, 50, 0}}, 5.0},
                      PickedRow{"line", L"LINE", 100, 50, {L"@0,8", L""}, Checked::Newest,
                                {{100, 50, 0}, {100, 58, 0}}}),
    [](const ::testing::TestParamInfo<PickedRow>& info) { return std::string(info.param.name); });

// Both axis points are picks here, with nothing typed in between. The axis is x = 100, so (0,0)
// goes to (200,0) and (10,0) to (190,0).
TEST(RelativeInput, MirrorFirstPickThenSecondPickStillMirrors)
{
    CommandSession s;
    s.addLine(0, 0, 10, 0);
    s.view.selectAll();
    s.type(L"MIRROR");
    click(s, 100, 50);
    click(s, 100, 150);
    expectEntity(newestLive(s), {{200, 0, 0}, {190, 0, 0}}, -1.0);
}

// With the boxes of dynamic input showing, "@" typed in the view starts a
// relative point on the command line rather than vanishing.
TEST(RelativeInput, AtTypedIntoTheViewReachesTheCommandLine)
{
    CommandSession s;
    s.view.initWorkspace();
    appState().dynInputOn = true;
    s.type(L"LINE");
    s.type(L"100,0");
    s.pointAt(150, 40);
    s.pointAt(150, 40);
    // Without a framed box the keys below would not pass through dynamic input, and the test would
    // prove nothing.
    ASSERT_TRUE(s.view.distanceBox.framed);
    // The characters go in as single key presses, because typing a whole line into the session
    // would bypass the view's own key handling.
    for (wchar_t ch : std::wstring(L"@0,8"))
        s.key(keyCodeOf(ch), ch);
    s.key(keys::Enter, L'\r');
    // Enter above finished the point; this empty line ends LINE itself, so that the new line is in
    // the drawing when it is checked.
    s.type(L"");
    expectEntity(newestLive(s), {{100, 0, 0}, {100, 8, 0}}, -1.0);
}

} // namespace
