// Records the program carries but does not draw (LEADER, RAY, XLINE,
// WIPEOUT, MLINE, ATTDEF) are selected with the drawing and edited with it:
// every edit kind, typed after select all, near the origin and at survey
// coordinates, saves them where ezdxf's own transform of the first file puts
// them; a kind an edit cannot act on stays and is named; UNDO gives back the
// file first saved, REDO the edited one.
#include "carried_record_scripts.h"
#include "made_drawing_edit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace {

const EditSite Sites[] = {{"origin", 0, 0}, {"survey", 641310.5, 5820432.25}};

CarriedMap shift(double dx, double dy)
{
    return {1, 0, 0, 1, dx, dy, 0};
}

CarriedMap turnAbout(double x, double y, double degrees)
{
    const double r = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(r);
    const double s = std::sin(r);
    return {c, -s, s, c, x - c * x + s * y, y - s * x - c * y, 0};
}

CarriedMap scaleAbout(double x, double y, double k)
{
    return {k, 0, 0, k, x - k * x, y - k * y, 0};
}

CarriedMap mirrorAcross(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double n = dx * dx + dy * dy;
    const double a = (dx * dx - dy * dy) / n;
    const double b = 2 * dx * dy / n;
    return {a, b, b, -a, x1 - a * x1 - b * y1, y1 - b * x1 + a * y1, 0};
}

// A point given relative to the site, typed in full.
struct Typed {
    const wchar_t* text; // typed as it stands when no point
    double x = 0, y = 0;
};

struct EditRow {
    const char* name;
    std::vector<Typed> typed;
    // The maps relative to the site, one per copy the edit leaves of each
    // record (the source's identity map where it stays).
    std::vector<CarriedMap> maps;
    int solids;      // 3DSOLIDs saved
    int undos;       // steps the edit took
    const wchar_t* warning; // what is said of the 3DSOLID; empty: nothing
};

void PrintTo(const EditRow& row, std::ostream* os)
{
    *os << row.name;
}

Typed point(double x, double y)
{
    return {nullptr, x, y};
}

Typed word(const wchar_t* text)
{
    return {text};
}

const EditRow Rows[] = {
    {"move", {word(L"MOVE"), point(1, 2), word(L"@7.5,-3.25")}, {shift(7.5, -3.25)}, 1, 1,
     L"1 3DSOLID is not moved"},
    {"rotate", {word(L"ROTATE"), point(3, 4), word(L"33")}, {turnAbout(3, 4, 33)}, 1, 1,
     L"1 3DSOLID is not rotated"},
    {"scale", {word(L"SCALE"), point(3, 4), word(L"2")}, {scaleAbout(3, 4, 2)}, 1, 1, L"1 3DSOLID is not scaled"},
    {"rotate_copy", {word(L"ROTATE"), point(3, 4), word(L"C"), word(L"90")}, {CarriedMap{}, turnAbout(3, 4, 90)}, 1, 1,
     L"1 3DSOLID is not rotated"},
    {"mirror", {word(L"MIRROR"), point(2, 1), point(5, 3)}, {CarriedMap{}, mirrorAcross(2, 1, 5, 3)}, 1, 1,
     L"1 3DSOLID, 1 ATTDEF and 1 MLINE are not mirrored"},
    {"array", {word(L"ARRAY"), word(L"2,2"), word(L"15,10")},
     {CarriedMap{}, shift(15, 0), shift(0, 10), shift(15, 10)}, 1, 1, L"1 3DSOLID is not copied"},
    {"copy_paste", {word(L"COPY"), point(0, 0), word(L"PASTE"), point(20, 5)}, {CarriedMap{}, shift(20, 5)}, 1, 1,
     L"1 3DSOLID is not copied"},
    {"cut_paste", {word(L"CUT"), point(0, 0), word(L"PASTE"), point(20, 5)}, {shift(20, 5)}, 1, 2,
     L"1 3DSOLID is not copied"},
    {"erase", {word(L"ERASE")}, {}, 0, 1, L""},
};

class CarriedRecordEdit : public MadeDrawingEdit<EditRow> {};

TEST_P(CarriedRecordEdit, SavedWhereEzdxfTransformsThemUndoneAndRedone)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const auto& [row, site] = GetParam();
    ASSERT_NO_FATAL_FAILURE(openMadeDrawing(makeCarriedRecordsScript(site.x, site.y)));
    EXPECT_EQ(s.view.getSelectedCount(), 8) << "the line, six records and the solid";
    for (const Typed& typed : row.typed)
        s.type(typed.text ? std::wstring(typed.text) : typedPoint(site.x + typed.x, site.y + typed.y));
    ASSERT_EQ(s.view.commandId, 0) << s.historyTail(400);
    const std::wstring said = s.historyTail(600) + s.line.lastMessage + s.line.pendingMessage;
    if (*row.warning)
        EXPECT_NE(said.find(row.warning), std::wstring::npos) << testing::PrintToString(said);
    else
        EXPECT_EQ(said.find(L"Warning"), std::wstring::npos) << testing::PrintToString(said);

    const std::filesystem::path edited = dir.file("edited.dxf");
    ASSERT_NO_FATAL_FAILURE(save(edited));
    std::string arguments = "'" + first.string() + "' '" + edited.string() + "' " + std::to_string(row.solids);
    for (CarriedMap m : row.maps) {
        // The row's maps work relative to the site.
        m.e += site.x - m.a * site.x - m.b * site.y;
        m.f += site.y - m.c * site.x - m.d * site.y;
        arguments += " " + carriedMapArgument(m);
    }
    const std::filesystem::path script = dir.file("compare.py");
    std::ofstream(script) << CompareCarriedRecordsScript;
    const std::vector<std::string> lines = runPythonLines("'" + script.string() + "' " + arguments);
    EXPECT_EQ(lines, std::vector<std::string>{"ok"});

    ASSERT_NO_FATAL_FAILURE(expectTypedGivesBack(L"UNDO", row.undos, "undone.dxf", first));
    ASSERT_NO_FATAL_FAILURE(expectTypedGivesBack(L"REDO", row.undos, "redone.dxf", edited));
}

INSTANTIATE_TEST_SUITE_P(Edits, CarriedRecordEdit, ::testing::Combine(::testing::ValuesIn(Rows),
                                                                       ::testing::ValuesIn(Sites)),
                         rowAtSiteName<EditRow>);

} // namespace
