// Every DWG of the test data with a DXF twin, read as the program reads
// both: the view the file opens on (its *Active viewport), its code page and
// its paper extents are the twin's; and a save writes them back.

#include "tests/opened_drawing.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <cwctype>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kTestData = TARVEX_TESTDATA_DIR;

struct Twin {
    const char* dwg;
    const char* dxf;
    // The twin's writer fitted the view to a window of another shape: it
    // kept the width and the lower left corner, and gave another height
    // (40), width over height (41) and centre y (22).
    bool refitted = false;
};

void PrintTo(const Twin& twin, std::ostream* out)
{
    *out << twin.dwg;
}

// R13 to R2004; code pages 1250, 1251 and 1252 among them.
const Twin kTwins[] = {
    {"csharp-dwg-lib/sample_AC1015.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf"},
    {"csharp-dwg-lib/sample_AC1018.dwg", "csharp-dwg-lib/sample_AC1018_ascii.dxf"},
    {"libredwg/2000/Leader.dwg", "libredwg/2000/Leader.dxf"},
    {"libredwg/2000/PolyLine2D.dwg", "libredwg/2000/PolyLine2D.dxf"},
    {"libredwg/2000/PolyLine3D.dwg", "libredwg/2000/PolyLine3D.dxf"},
    {"libredwg/2000/TS1.dwg", "libredwg/2000/TS1.dxf", true},
    {"libredwg/2000/entities-2d.dwg", "libredwg/2000/entities-2d.dxf"},
    {"libredwg/2000/entities-3d.dwg", "libredwg/2000/entities-3d.dxf"},
    {"libredwg/2004/Leader.dwg", "libredwg/2004/Leader.dxf"},
    {"libredwg/example_2000.dwg", "libredwg/example_2000.dxf", true},
    {"libredwg/example_2004.dwg", "libredwg/example_2004.dxf"},
    {"libredwg/example_r13.dwg", "libredwg/example_r13.dxf"},
    {"libredwg/example_r14.dwg", "libredwg/example_r14.dxf"},
    {"libredwg/r14/Leader.dwg", "libredwg/r14/Leader.dxf"},
    {"libredwg/sample_2000.dwg", "libredwg/sample_2000.dxf", true},
};

std::string narrowText(const std::wstring& text)
{
    return QString::fromStdWString(text).toStdString();
}

// The pairs by group code; a code given twice keeps its first value.
std::map<int, std::wstring> byCode(const std::vector<CarriedPair>& pairs)
{
    std::map<int, std::wstring> out;
    for (const CarriedPair& pair : pairs)
        out.emplace(pair.code, pair.value);
    return out;
}

bool sameValue(const std::wstring& a, const std::wstring& b)
{
    try {
        const double x = std::stod(a);
        const double y = std::stod(b);
        return std::fabs(x - y) <= 1e-6 * std::max(1.0, std::fabs(x));
    } catch (...) {
        return a == b;
    }
}

const FileHeaderVariable* headerVariable(const DrawingData& drawing, const wchar_t* name)
{
    for (const FileHeaderVariable& variable : drawing.fileVariables.header)
        if (variable.name == name)
            return &variable;
    return nullptr;
}

std::wstring upper(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

class DwgStoredView : public ::testing::TestWithParam<Twin> {};

} // namespace

// Each group of the twin's *Active record comes with the same value; the
// DWG gives no group a DXF record lacks but those of R2000 (render mode,
// the viewport's UCS), which an R13 or R14 twin leaves out.
TEST_P(DwgStoredView, TheActiveViewIsTheTwins)
{
    if (!fs::exists(kTestData / GetParam().dwg))
        GTEST_SKIP() << "no test data";
    SavedLineTypes keep;
    OpenedDrawing dwg(kTestData / GetParam().dwg);
    OpenedDrawing dxf(kTestData / GetParam().dxf);
    ASSERT_TRUE(dwg.opened && dxf.opened);
    const std::map<int, std::wstring> read = byCode(dwg.drawing.activeView.filePairs);
    const std::map<int, std::wstring> twin = byCode(dxf.drawing.activeView.filePairs);
    ASSERT_GE(twin.size(), 30u);
    for (const auto& [code, value] : twin) {
        const auto found = read.find(code);
        ASSERT_NE(found, read.end()) << "no group " << code;
        if (GetParam().refitted && (code == 22 || code == 40 || code == 41))
            continue;
        EXPECT_TRUE(sameValue(value, found->second))
            << "group " << code << ": " << narrowText(value) << " -> " << narrowText(found->second);
    }
    const auto number = [](const std::map<int, std::wstring>& pairs, int code) { return std::stod(pairs.at(code)); };
    const auto width = [&](const std::map<int, std::wstring>& pairs) { return number(pairs, 40) * number(pairs, 41); };
    const auto bottom = [&](const std::map<int, std::wstring>& pairs) {
        return number(pairs, 22) - number(pairs, 40) / 2.0;
    };
    EXPECT_NEAR(width(read), width(twin), 1e-6 * width(twin));
    EXPECT_NEAR(bottom(read), bottom(twin), 1e-6 * number(twin, 40));
    EXPECT_FALSE(dwg.drawing.activeView.moved);
}

// $DWGCODEPAGE as the twin names it, and a save names it too; the paper
// extents likewise.
TEST_P(DwgStoredView, TheCodePageAndPaperExtentsAreTheTwinsAndSaved)
{
    if (!fs::exists(kTestData / GetParam().dwg))
        GTEST_SKIP() << "no test data";
    SavedLineTypes keep;
    ScopedTempDir dir;
    OpenedDrawing dwg(kTestData / GetParam().dwg);
    ASSERT_TRUE(dwg.opened);
    const fs::path saved = dir.file("saved.dxf");
    ASSERT_TRUE(dwg.save(saved));
    OpenedDrawing twin(kTestData / GetParam().dxf);
    OpenedDrawing again(saved);
    ASSERT_TRUE(twin.opened && again.opened);
    for (const wchar_t* name : {L"$DWGCODEPAGE", L"$PEXTMIN", L"$PEXTMAX"}) {
        SCOPED_TRACE(narrowText(name));
        const FileHeaderVariable* expected = headerVariable(twin.drawing, name);
        ASSERT_NE(expected, nullptr);
        for (const OpenedDrawing* drawing : {&dwg, &again}) {
            const FileHeaderVariable* got = headerVariable(drawing->drawing, name);
            ASSERT_NE(got, nullptr) << (drawing == &dwg ? "read" : "saved");
            const std::map<int, std::wstring> a = byCode(expected->pairs);
            const std::map<int, std::wstring> b = byCode(got->pairs);
            ASSERT_EQ(a.size(), b.size());
            for (const auto& [code, value] : a)
                EXPECT_TRUE(b.count(code) && sameValue(upper(value), upper(b.at(code))))
                    << code << ": " << narrowText(value) << " -> " << (b.count(code) ? narrowText(b.at(code)) : "-");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Twins, DwgStoredView, ::testing::ValuesIn(kTwins));
