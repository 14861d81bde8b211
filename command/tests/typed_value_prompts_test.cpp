// Values typed at every kind of prompt (point, distance, angle, scale, count,
// option) are read whole: a value is taken, anything with something after
// its number is refused with the prompt's message and the prompt stays.
#include "app_state.h"
#include "arc.h"
#include "circle.h"
#include "command_session.h"
#include "line.h"
#include "text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <cctype>
#include <vector>

namespace typed_value_prompts {

struct PromptRow {
    const char* name;
    bool selectLine;                 // the line (0,0)-(10,0) selected first
    // Typed one by one before the line under test. What they write to the history is left out of
    // the check.
    std::vector<std::wstring> setup; // lines typed to reach the prompt
    std::wstring typed;
    const wchar_t* prompt;  // the prompt after the typed line
    const wchar_t* message; // the refusal in the history; nullptr when taken
    // Left null where the prompt and the message are the whole check, for instance once CIRCLE has
    // ended and no figure is being drawn.
    double (*probe)(CommandSession&) = nullptr;
    double probed = 0.0; // what the probe reads after the typed line
};

// GoogleTest finds this through the namespace of PromptRow, so it has to stay in the same one.
// Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const PromptRow& row, std::ostream* os)
{
    *os << row.name;
}

// Relies on the test adding its line before any command runs, which keeps it at the front of the
// entities.
const mmLine& firstLine(CommandSession& s)
{
    return static_cast<const mmLine&>(*s.drawing.model.entities.front());
}

// The direction of the first line in degrees and its length: what ROTATE
// and SCALE changed.
double lineAngle(CommandSession& s)
{
    const mmLine& l = firstLine(s);
    // Measured from the first vertex to the second, so a swap of the ends would show as 180
    // degrees. After "@0,5" the line runs from (0,0) to (0,10), and atan2(10, 0) gives 90.
    return std::atan2(l.vertices[1].y - l.vertices[0].y, l.vertices[1].x - l.vertices[0].x) * 180.0 / M_PI;
}

double lineLength(CommandSession& s)
{
    const mmLine& l = firstLine(s);
    return std::hypot(l.vertices[1].x - l.vertices[0].x, l.vertices[1].y - l.vertices[0].y);
}

// Reads the figure still being drawn, not one in the drawing. With no circle or arc there, the -1
// matches neither the 0 expected after a refusal nor the 5 of a taken radius, so a lost figure
// fails the row.
double tempRadius(CommandSession&)
{
    if (const auto* circle = dynamic_cast<const mmCircle*>(appState().tempEntity))
        return circle->radius;
    if (const auto* arc = dynamic_cast<const mmArc*>(appState().tempEntity))
        return arc->radius;
    return -1.0;
}

// As with the radius, -1 stands for no arc, so a refused "30x" passes only if the arc is still
// there with its start angle at 0.
double arcStart(CommandSession&)
{
    const auto* arc = dynamic_cast<const mmArc*>(appState().tempEntity);
    return arc ? arc->startAngle : -1.0;
}

// Serves both AREASPLIT and HELIX, whose whole-number prompts store what they take in the same
// parameter.
double countParam(CommandSession& s)
{
    return s.view.commandParams.count;
}

// OFFSET keeps its distance here: 2.5 after that number is typed, and -1 after the option Through.
double numberParam(CommandSession& s)
{
    return s.view.commandParams.number;
}

double lastPointX(CommandSession& s)
{
    return s.view.lastPoint.x;
}

// Prompts are compared whole, trailing space included, whereas refusals are only searched for in
// the new history text.
constexpr const wchar_t* LineFirst = L"Specify first point (pick point or type coordinates): ";
constexpr const wchar_t* Radius = L"Move to or type radius: ";
// Expected after a refused angle and also after option "c", which is taken without leaving the
// prompt. Only the message tells the two apart.
constexpr const wchar_t* RotateAngle = L"Specify rotation angle or [Copy]: ";
constexpr const wchar_t* ScaleFactor = L"Specify scale factor or [Copy]: ";
constexpr const wchar_t* AngleRefused = L"Error: The rotation angle must be a number!";
// Also the answer to "1,5": a comma is read neither as a decimal point nor as the start of a point
// here.
constexpr const wchar_t* FactorRefused = L"Error: The scale factor must be a number other than 0!";
constexpr const wchar_t* StartAngle = L"Specify arc's start angle: ";
constexpr const wchar_t* OffsetDistance = L"Specify offset distance or [Through]: ";
constexpr const wchar_t* Parts = L"Input the number of area divisions: ";
constexpr const wchar_t* Revolutions = L"Specify helix revolutions: ";
constexpr const wchar_t* HelixLength = L"Specify helix length or [Revolutions/End radius] <Length>: ";

constexpr const wchar_t* ArrayCounts = L"Specify number of rows,columns [ex. 5,4]: ";
constexpr const wchar_t* RowsRefused = L"Error: Rows and columns must be whole numbers of 1 or more.";

// These lists are copied into rows while the program starts up. Objects of one source file are
// initialized from top to bottom, so they have to stay above rows.
const std::vector<std::wstring> Rotate{L"ROTATE", L"0,0"};
const std::vector<std::wstring> Scale{L"SCALE", L"0,0"};
const std::vector<std::wstring> CircleRadius{L"CIRCLE", L"0,0"};
const std::vector<std::wstring> ArcRadius{L"ARC", L"C", L"0,0"};
// One line further than ArcRadius: the 5 answers the radius prompt and leads to the start angle.
const std::vector<std::wstring> ArcStart{L"ARC", L"C", L"0,0", L"5"};
const std::vector<std::wstring> Helix{L"HELIX", L"0,0", L"5,0", L"R"};

// A point typed where a number is asked counts by its distance or direction from the base: "@0,2"
// scales by 2 and makes the length 20, and "@0,5" turns the line to 90 degrees. A refused row
// expects the prompt it started from and a probe value that has not moved, such as length 10 or
// angle 0.
const PromptRow rows[] = {
    // point
    {"point taken", false, {L"LINE"}, L"3,4", L"Specify next point: ", nullptr, lastPointX, 3},
    {"point with a letter after a part", false, {L"LINE"}, L"3x,4", LineFirst,
     L"Error: \"3x,4\" is not a point. Pick one or type x,y.", lastPointX, 0},
    {"point with an angle in minutes", false, {L"LINE"}, L"5<37d30'", LineFirst,
     L"Error: \"5<37d30'\" is not a point. Pick one or type x,y."},
    // distance
    {"radius taken", false, CircleRadius, L"5", L"> ", nullptr},
    {"radius from the centre", false, CircleRadius, L"@3,4", L"> ", nullptr},
    {"radius with a unit", false, CircleRadius, L"5mm", Radius, L"Error: \"5mm\" is not a number.", tempRadius, 0},
    {"a point at the arc's radius", false, ArcRadius, L"5900,0", Radius,
     L"Error: \"5900,0\" is not a number. The decimal point is \".\".", tempRadius, 0},
    {"arc radius taken", false, ArcRadius, L"5", StartAngle, nullptr, tempRadius, 5},
    {"offset distance with a letter", false, {L"OFFSET"}, L"5x", OffsetDistance, L"Error: \"5x\" is not a number."},
    {"offset distance taken", false, {L"OFFSET"}, L"2.5", L"Specify object to offset: ", nullptr, numberParam, 2.5},
    // angle
    {"angle in degrees, minutes and seconds", true, Rotate, L"37d30'0\"", RotateAngle, AngleRefused, lineAngle, 0},
    {"angle with a letter", true, Rotate, L"45x", RotateAngle, AngleRefused, lineAngle, 0},
    {"angle with a degree sign", true, Rotate, L"45\u00B0", RotateAngle, AngleRefused, lineAngle, 0},
    {"angle as a point with a letter", true, Rotate, L"@1,1x", RotateAngle,
     L"Error: \"@1,1x\" is not a point. Pick one or type x,y.", lineAngle, 0},
    {"angle as a point from the base", true, Rotate, L"@0,5", L"> ", nullptr, lineAngle, 90},
    {"angle taken", true, Rotate, L"37.5", L"> ", nullptr, lineAngle, 37.5},
    {"arc start angle with a letter", false, ArcStart, L"30x", StartAngle, L"Error: \"30x\" is not a number.", arcStart,
     0},
    // scale
    {"scale with a decimal comma", true, Scale, L"1,5", ScaleFactor, FactorRefused, lineLength, 10},
    {"scale with a letter", true, Scale, L"2x", ScaleFactor, FactorRefused, lineLength, 10},
    {"scale taken", true, Scale, L"1.5", L"> ", nullptr, lineLength, 15},
    {"scale as a point from the base", true, Scale, L"@0,2", L"> ", nullptr, lineLength, 20},
    // count
    {"parts with a fraction", false, {L"AREASPLIT"}, L"3.9", Parts, L"Error: \"3.9\" is not a number."},
    {"parts with a letter", false, {L"AREASPLIT"}, L"4x", Parts, L"Error: \"4x\" is not a number."},
    {"parts taken", false, {L"AREASPLIT"}, L"4", L"Input tolerance (%) <0.01>: ", nullptr, countParam, 4},
    {"rows with a fraction", true, {L"ARRAY"}, L"2.5,3", ArrayCounts, RowsRefused},
    {"rows with a letter", true, {L"ARRAY"}, L"2x,3", ArrayCounts, L"Error: \"2x,3\" is not a point."},
    {"no rows", true, {L"ARRAY"}, L"0,3", ArrayCounts, RowsRefused},
    {"rows and columns taken", true, {L"ARRAY"}, L"2,3", L"Specify array steps in x,y directions [ex. 5.5,1.0]: ",
     nullptr},
    {"revolutions with a fraction", false, Helix, L"3.9", Revolutions, L"Error: \"3.9\" is not a number."},
    {"revolutions taken", false, Helix, L"3", HelixLength, nullptr, countParam, 3},
    // option
    {"option letter", true, Rotate, L"c", RotateAngle, nullptr, lineAngle, 0},
    {"option word", false, {L"OFFSET"}, L"Through", L"Specify object to offset: ", nullptr, numberParam, -1},
};

class TypedValuePrompts : public ::testing::TestWithParam<PromptRow> {};

// The session is local to the test, so a command left waiting at its prompt by one row cannot
// reach the next.
TEST_P(TypedValuePrompts, TakeTheValueOrRefuseItAndAskAgain)
{
    const PromptRow& row = GetParam();
    CommandSession s;
    s.pointAt(-300, -300);
    // Added for every row, even those that do not select it, because lineAngle and lineLength read
    // the first entity.
    s.addLine(0, 0, 10, 0);
    // Has to come before the setup lines, since ROTATE, SCALE and ARRAY go straight to their own
    // prompts when something is already selected.
    if (row.selectLine)
        s.view.selectAll();
    for (const std::wstring& line : row.setup)
        s.type(line);
    // Marks where the output of the line under test begins. The cut below needs a history that
    // only grows: substr throws if the text has become shorter than this.
    const std::wstring historyBefore = s.line.history;
    s.type(row.typed);
    EXPECT_EQ(s.line.prompt, row.prompt);
    const std::wstring said = s.line.history.substr(historyBefore.size());
    // A refusal has to contain the row's message; a taken value must not produce the word "Error"
    // anywhere in the new text.
    if (row.message)
        EXPECT_NE(said.find(row.message), std::wstring::npos) << testing::PrintToString(said);
    else
        EXPECT_EQ(said.find(L"Error"), std::wstring::npos) << testing::PrintToString(said);
    if (row.probe) {
        EXPECT_NEAR(row.probe(s), row.probed, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, TypedValuePrompts, ::testing::ValuesIn(rows),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // anything else becomes an underscore: "rows with a letter" turns
                             // into rows_with_a_letter. Two row names that differ only in
                             // punctuation would collide.
                             std::string name;
                             // The cast matters because isalnum is undefined for a negative char.
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

} // namespace typed_value_prompts
