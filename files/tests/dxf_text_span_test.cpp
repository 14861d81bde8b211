// Aligned and fitted TEXT records fill the span between their two points:
// the glyphs start at the first point and end at the second, turned along
// the line between them; an aligned text scales its height with the span, a
// fitted one keeps it. Edits carry both points. A record without a width
// factor takes its style's.
#include "drawing_data.h"
#include "dxf_entity_builders.h"
#include "dxf_open.h"
#include "dxf_record_fixtures.h"
#include "dxf_writer.h"
#include "ezdxf_runner.h"
#include "glyph_table.h"
#include "opened_drawing.h"
#include "text.h"
#include "temp_environment.h"
#include "text_style_table.h"
#include "view_context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds aligned and fitted texts from small DXF records written as strings, then measures where
// their laid-out glyphs begin and end against the two span points. The records go through the
// entity builder alone in the tests of placing, editing and width factor. Two other tests open
// whole drawings from the test data, and the last writes a file, reads it, saves it, compares both
// files through ezdxf and reads the saved one again. Most checks share one measure: the box of the
// glyphs in a frame turned along the line from the insertion point to the second point.
constexpr double Pi = 3.14159265358979323846;
constexpr double Height = 2.0;
const char* const Words = "Span Wq";

// Twelve significant digits, so that rounding in the record's text stays far below the 1e-6 share
// of the span the tests allow; whole values come out bare, 10.0 as "10".
std::string number(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.12g", value);
    return buffer;
}

// A TEXT record from (x, y) with the alignment and, when given, its second
// point; 50 stays out, as some writers leave it.
std::string textRecord(int alignment, double x, double y, const mmPoint* second, const std::string& extra = "")
{
    // The text of extra goes in as it stands, so it must be whole pairs of group code and value,
    // each line ended: "41\n1\n", not "41\n1".
    std::string record = "0\nTEXT\n8\n0\n10\n" + number(x) + "\n20\n" + number(y) + "\n30\n0\n40\n" +
                         number(Height) + "\n1\n" + Words + "\n" + extra;
    // Left alignment is group 72's default, so 0 leaves the group out and the record reads as a
    // plain text.
    if (alignment != 0)
        record += "72\n" + std::to_string(alignment) + "\n";
    if (second)
        record += "11\n" + number(second->x) + "\n21\n" + number(second->y) + "\n31\n0\n";
    return record;
}

// Reads one record and builds its text without a drawing around it. A failed read is noted but
// does not stop the test, and the cast gives an empty handle for anything but a mmText, so callers
// assert the result before using it. Without styles the builder has no table to take a width
// factor from.
EntityHandle<mmText> built(const std::string& record, const TextStyleTable* styles = nullptr)
{
    ReadOne one(record);
    EXPECT_TRUE(one.read);
    DxfBuildSettings settings;
    settings.glyphs = &glyphTable();
    settings.textStyles = styles;
    return dynamic_pointer_cast<mmText>(buildDxfText(one.geometry.text, mmObject(), settings));
}

// Between -180 and 180, by the signs of both parts: (20, 5) gives 14.036243, (-20, 0) gives 180
// where a plain quotient would give 0.
double degreesOf(double x, double y)
{
    return std::atan2(y, x) * 180.0 / Pi;
}

// Where the text's second point lies now.
mmPoint secondPoint(const mmText& text)
{
    // The point is held as distances along and across the text's own axes, so it has to be turned
    // back into drawing coordinates before it can be compared with a file's point.
    return text.pointInTextAxes(text.filePoints.secondAlong, text.filePoints.secondAcross);
}

// The glyphs, seen along the line from the insertion point to `end`, end at
// `end` and begin at the insertion point (their first outline point lies
// a hair inside the first glyph's box).
void expectGlyphsBetween(const mmText& text, const mmPoint& end, double tolerance)
{
    const mmPoint& start = text.vertices[0];
    const double length = std::hypot(end.x - start.x, end.y - start.y);
    // The angle comes from the two points, not from the text's own rotation: glyphs turned any
    // other way would miss the expected length here.
    const DrawingRect box = text.glyphBoxInFrame(&glyphTable(), degreesOf(end.x - start.x, end.y - start.y));
    // Stops only this helper when there are no glyphs; the calling test goes on. The height is
    // also the measure for the hair allowed at the start.
    ASSERT_GT(box.maxY, box.minY);
    EXPECT_NEAR(box.minX, 0.0, 0.01 * (box.maxY - box.minY));
    EXPECT_NEAR(box.maxX, length, tolerance);
}

} // namespace

TEST(DxfTextSpan, AlignedAndFitTextsEndAtTheirSecondPoint)
{
    const mmPoint first(10.0, 5.0, 0.0);
    // The same words with no second point give the natural width and height that the stretched
    // texts are compared with.
    const auto natural = built(textRecord(0, first.x, first.y, nullptr));
    ASSERT_TRUE(natural);
    const DrawingRect own = natural->glyphBoxInFrame(&glyphTable(), 0.0);
    const double width = own.maxX;
    // Every span below is a share of this width, so a text laid out without glyphs must stop the
    // test here.
    ASSERT_GT(width, Height);

    struct Row {
        int alignment;
        double degrees;
        double spanShare; // of the text's own width
    };
    // Both alignments, each stretched to twice its width and squeezed to 0.4 of it, level, sloping
    // and reading leftwards, where the second point has the smaller x.
    const Row rows[] = {
        {3, 0.0, 2.0},  {3, 0.0, 0.4},  {3, 30.0, 2.0},  {3, 30.0, 0.4},  {3, 180.0, 2.0}, {3, 180.0, 0.4},
        {5, 0.0, 2.0},  {5, 0.0, 0.4},  {5, 30.0, 2.0},  {5, 30.0, 0.4},  {5, 180.0, 2.0}, {5, 180.0, 0.4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("alignment " + std::to_string(row.alignment) + " at " + number(row.degrees) + " degrees, " +
                     number(row.spanShare) + " of its width");
        const double length = row.spanShare * width;
        const double angle = row.degrees * Pi / 180.0;
        // For a width w at 30 degrees and a share of 2 the length is 2w, so the second point is
        // first plus (1.732w, w).
        const mmPoint second(first.x + length * std::cos(angle), first.y + length * std::sin(angle), 0.0);
        const auto text = built(textRecord(row.alignment, first.x, first.y, &second));
        ASSERT_TRUE(text);
        expectGlyphsBetween(*text, second, 1e-6 * length);

        // Aligned: as high as the span makes it; fitted: its own height.
        const DrawingRect box = text->glyphBoxInFrame(&glyphTable(), row.degrees);
        // An aligned text at a share of 0.4 must be 0.4 times as high as the natural one; a fitted
        // one stays at 1 and only its width gives way.
        const double across = row.alignment == 3 ? row.spanShare : 1.0;
        EXPECT_NEAR(box.maxY - box.minY, across * (own.maxY - own.minY), 1e-6 * Height);
        // The height is the file's; zoom extents and picks see the glyphs.
        EXPECT_EQ(text->height, Height);
        const DrawingRect& extent = text->extent;
        // One hundredth of the drawn height, as the outlines begin a little inside the span: 0.04
        // for an aligned text at a share of 2. Up and down a whole drawn height is allowed,
        // because the points lie on the baseline and the outlines need not touch it there.
        const double hair = 0.01 * across * Height;
        for (const mmPoint& p : {first, second}) {
            EXPECT_LE(extent.minX, p.x + hair);
            EXPECT_GE(extent.maxX, p.x - hair);
            EXPECT_LE(extent.minY, p.y + 1e-6 + across * Height);
            EXPECT_GE(extent.maxY, p.y - 1e-6 - across * Height);
        }
    }
}

TEST(DxfTextSpan, RealRecordsEndAtTheirSecondPoint)
{
    // Aligned and fitted, slanted, turned by their points.
    const std::filesystem::path path = std::filesystem::path(TARVEX_TESTDATA_DIR) / "ezdxf/text_oblique_rotate.dxf";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no test data";
    SavedLineTypes lineTypes;
    OpenedDrawing opened(path);
    ASSERT_TRUE(opened.opened);
    int found = 0;
    for (const auto& entity : opened.drawing.model.entities) {
        const auto* text = dynamic_cast<const mmText*>(entity.get());
        if (!text || !text->fillsSpan())
            continue;
        SCOPED_TRACE(std::string(text->text.begin(), text->text.end()));
        ++found;
        expectGlyphsBetween(*text, secondPoint(*text), 1e-6);
    }
    // Without the count the test would pass when no text was recognised as filling a span and the
    // loop had checked nothing.
    EXPECT_EQ(found, 4);
}

TEST(DxfTextSpan, TheDwgTwinDrawsItsAlignedTextAlike)
{
    const std::filesystem::path root = std::filesystem::path(TARVEX_TESTDATA_DIR) / "libredwg";
    if (!std::filesystem::exists(root / "example_2000.dwg"))
        GTEST_SKIP() << "no test data";
    SavedLineTypes lineTypes;
    OpenedDrawing dxf(root / "example_2000.dxf");
    OpenedDrawing dwg(root / "example_2000.dwg");
    ASSERT_TRUE(dxf.opened);
    ASSERT_TRUE(dwg.opened);
    // The pointers belong to the drawing's entities, so the drawing must outlive the list; both
    // opened drawings last to the end of the test.
    const auto spanning = [](const DrawingData& drawing) {
        std::vector<const mmText*> found;
        for (const auto& entity : drawing.model.entities)
            if (const auto* text = dynamic_cast<const mmText*>(entity.get()); text && text->fillsSpan())
                found.push_back(text);
        return found;
    };
    const auto fromDxf = spanning(dxf.drawing);
    const auto fromDwg = spanning(dwg.drawing);
    // Exactly one in each drawing, so the two can be paired without matching them by words or
    // place.
    ASSERT_EQ(fromDxf.size(), 1u);
    ASSERT_EQ(fromDwg.size(), 1u);
    const mmText& a = *fromDxf[0];
    const mmText& b = *fromDwg[0];
    // Only the DXF text is measured by its glyphs; the DWG one is held to it by the same start,
    // end and extent.
    expectGlyphsBetween(a, secondPoint(a), 1e-6);
    EXPECT_NEAR(b.vertices[0].x, a.vertices[0].x, 1e-6);
    EXPECT_NEAR(b.vertices[0].y, a.vertices[0].y, 1e-6);
    EXPECT_NEAR(secondPoint(b).x, secondPoint(a).x, 1e-6);
    EXPECT_NEAR(secondPoint(b).y, secondPoint(a).y, 1e-6);
    EXPECT_NEAR(b.extent.minX, a.extent.minX, 1e-6);
    EXPECT_NEAR(b.extent.maxX, a.extent.maxX, 1e-6);
    EXPECT_NEAR(b.extent.minY, a.extent.minY, 1e-6);
    EXPECT_NEAR(b.extent.maxY, a.extent.maxY, 1e-6);
}

TEST(DxfTextSpan, EditsCarryBothPoints)
{
    const mmPoint first(10.0, 5.0, 0.0);
    const mmPoint second(30.0, 10.0, 0.0);
    const ViewContext view;
    struct Row {
        const char* edit;
        void (*apply)(mmText&, const ViewContext&);
        mmPoint start; // where the glyphs then begin
        mmPoint end;   // and end
    };
    // Expected points are the edit applied to (10, 5) and (30, 10). A quarter turn about the
    // origin gives (-5, 10) and (-10, 30); scaling by 2 about (10, 0) gives (10, 10) and (50, 20).
    // Mirroring gives (-10, 5) and (-30, 10) with start and end exchanged, while reflecting keeps
    // their order. A new height moves neither point, since the span still sets where the glyphs
    // end.
    const Row rows[] = {
        {"move", [](mmText& t, const ViewContext& v) { t.move(-4.0, 2.0, v); }, {6.0, 7.0, 0.0}, {26.0, 12.0, 0.0}},
        {"rotate", [](mmText& t, const ViewContext& v) { t.rotate(mmPoint(0.0, 0.0, 0.0), 90.0, v); },
         {-5.0, 10.0, 0.0}, {-10.0, 30.0, 0.0}},
        {"scale", [](mmText& t, const ViewContext& v) { t.scale(mmPoint(10.0, 0.0, 0.0), 2.0, 2.0, v); },
         {10.0, 10.0, 0.0}, {50.0, 20.0, 0.0}},
        {"stretch", [](mmText& t, const ViewContext& v) { t.scale(mmPoint(0.0, 0.0, 0.0), 0.5, 2.0, v); },
         {5.0, 10.0, 0.0}, {15.0, 20.0, 0.0}},
        // About an upright axis the text reads from the far end on.
        {"mirror", [](mmText& t, const ViewContext& v) { t.mirror(mmPoint(0.0, 0.0, 0.0), mmPoint(0.0, 1.0, 0.0), v); },
         {-30.0, 10.0, 0.0}, {-10.0, 5.0, 0.0}},
        // Inside a mirrored block: the glyphs read backwards along the span.
        {"reflect", [](mmText& t, const ViewContext& v) { t.reflect(mmPoint(0.0, 0.0, 0.0), mmPoint(0.0, 1.0, 0.0), v); },
         {-10.0, 5.0, 0.0}, {-30.0, 10.0, 0.0}},
        {"height", [](mmText& t, const ViewContext& v) { t.setHeight(7.0, v.glyphs, v.greyLevel); }, first,
         second},
    };
    for (const int alignment : {3, 5}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.edit) + " of alignment " + std::to_string(alignment));
            // Built anew for each row, so that one edit does not start from the result of another.
            const auto text = built(textRecord(alignment, first.x, first.y, &second));
            ASSERT_TRUE(text);
            row.apply(*text, view);
            EXPECT_NEAR(text->vertices[0].x, row.start.x, 1e-3);
            EXPECT_NEAR(text->vertices[0].y, row.start.y, 1e-3);
            const mmPoint end = secondPoint(*text);
            EXPECT_NEAR(end.x, row.end.x, 1e-4);
            EXPECT_NEAR(end.y, row.end.y, 1e-4);
            // The stored points could be right while the glyphs still lay as before the edit, so
            // the glyphs are measured against the moved end as well.
            expectGlyphsBetween(*text, end, 1e-3);
        }
    }
}

TEST(DxfTextSpan, ARecordWithoutWidthFactorTakesItsStyles)
{
    TextStyleTable styles;
    TextStyle standard;
    standard.name = L"Standard";
    // Any value but 1 would do: it has to differ from the factor a record has by default, or the
    // source of the width could not be told.
    standard.widthFactor = 0.75;
    styles.add(standard);
    struct Row {
        std::string extra; // groups the record adds
        double drawn;      // the width factor it is drawn with
        bool fromStyle;
    };
    // A style name is matched whatever its case, and a factor in the record wins over the style's
    // even when it is 1.
    const Row rows[] = {
        {"", 0.75, true},
        {"7\nSTANDARD\n", 0.75, true},
        {"41\n1\n", 1.0, false},
        {"41\n0.5\n", 0.5, false},
        // A style the drawing lacks: drawn as Standard, as other programs do.
        {"7\nMissing\n", 0.75, true},
    };
    // The explicit factor of 1 keeps the style's 0.75 out, which makes this the width that each
    // row's factor multiplies.
    const auto unstretched = built(textRecord(0, 0.0, 0.0, nullptr, "41\n1\n"), &styles);
    ASSERT_TRUE(unstretched);
    const double width = unstretched->glyphBox.maxX;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.extra);
        const auto text = built(textRecord(0, 0.0, 0.0, nullptr, row.extra), &styles);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->widthFactor, row.drawn);
        // The width taken from the style is not-a-number when the record brought its own factor,
        // which tells an explicit factor from an inherited one.
        EXPECT_EQ(std::isnan(text->widthFromStyle), !row.fromStyle);
        EXPECT_NEAR(text->glyphBox.maxX, row.drawn * width, 1e-3 * width);
    }
}

TEST(DxfTextSpan, SavedAsReadInEzdxfsEyes)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    const mmPoint second(35.0, 5.0, 0.0);
    // The first and third records leave out the width factor and depend on the style's 0.75; the
    // other two state 1. The aligned record also leaves out its angle, though its line climbs
    // 14.036243 degrees, while the fitted one states the angle of its falling line.
    const std::string file =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n70\n1\n"
        "0\nSTYLE\n2\nStandard\n70\n0\n40\n0\n41\n0.75\n50\n0\n71\n0\n42\n2.5\n3\ntxt\n4\n\n0\nENDTAB\n"
        "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
        textRecord(0, 0.0, 0.0, nullptr) + textRecord(0, 0.0, -5.0, nullptr, "41\n1\n") +
        textRecord(3, 15.0, 0.0, &second) + textRecord(5, 15.0, 10.0, &second, "41\n1\n50\n-14.036243\n") +
        "0\nENDSEC\n0\nEOF\n";
    // Whether a width is present is printed apart from its value, so a save that wrote the style's
    // factor into a record would show up as a difference.
    const char* const show = R"PY(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
def r(v):
    if isinstance(v, (int, float)):
        return round(float(v), 6)
    # Points to a millionth too: the second point is worked out again.
    return tuple(round(c, 6) + 0.0 for c in v) if hasattr(v, 'x') else v
for e in doc.modelspace().query('TEXT'):
    print([(k, r(e.dxf.get(k, e.dxf.get_default(k)))) for k in ('insert', 'align_point', 'halign', 'valign',
                                                               'height', 'rotation', 'text')],
          'width' if e.dxf.hasattr('width') else 'no width', e.dxf.get('width'))
print('audit', len(doc.audit().errors))
)PY";
    ScopedTempDir env;
    SavedLineTypes lineTypes;
    const std::filesystem::path input = env.file("texts.dxf");
    const std::filesystem::path saved = env.file("saved.dxf");
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // read.
    std::ofstream(input) << file;
    DrawingData drawing;
    ASSERT_TRUE(readDxfDrawing(input, drawing, defaultDxfHost(), nullptr).opened());
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(saved, drawing, nullptr, error));
    int exitIn = 0;
    int exitOut = 0;
    const std::vector<std::string> before = runEzdxfScript(env.path(), show, input, exitIn);
    const std::vector<std::string> after = runEzdxfScript(env.path(), show, saved, exitOut);
    // The input is checked first, so that a script failing on the test's own file is not taken for
    // a bad save.
    ASSERT_EQ(exitIn, 0);
    ASSERT_EQ(exitOut, 0) << (after.empty() ? "" : after.back());
    EXPECT_EQ(after, before);
    // Two empty outputs would compare equal, and back() needs a last line.
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back(), "audit 0");

    // Read again, the texts are drawn as before.
    DrawingData again;
    ASSERT_TRUE(readDxfDrawing(saved, again, defaultDxfHost(), nullptr).opened());
    ASSERT_EQ(again.model.entities.size(), drawing.model.entities.size());
    for (std::size_t i = 0; i < drawing.model.entities.size(); ++i) {
        // The casts are unchecked and hold because every record in the file is a TEXT; the equal
        // counts above make the same index valid in both drawings.
        const auto& a = static_cast<const mmText&>(*drawing.model.entities[i]);
        const auto& b = static_cast<const mmText&>(*again.model.entities[i]);
        EXPECT_EQ(b.widthFactor, a.widthFactor) << i;
        EXPECT_NEAR(b.extent.minX, a.extent.minX, 1e-6) << i;
        EXPECT_NEAR(b.extent.maxX, a.extent.maxX, 1e-6) << i;
        EXPECT_NEAR(b.extent.maxY, a.extent.maxY, 1e-6) << i;
    }
    // This record has no width of its own in the saved file either, so 0.75 can only come back if
    // the style was saved with its factor.
    EXPECT_EQ(static_cast<const mmText&>(*again.model.entities[0]).widthFactor, 0.75);
}
