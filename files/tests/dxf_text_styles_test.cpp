// Text styles, width factors, oblique angles, multi-line text widths and the
// z of texts: read from a file, kept by the entities and the drawing, and
// written back as read.
#include "drawing_data.h"
#include "dxf_entity_builders.h"
#include "dxf_memory_output.h"
#include "dxf_record_fixtures.h"
#include "dxf_sections.h"
#include "dxf_style_table.h"
#include "dxf_tables.h"
#include "dxf_write_entities.h"
#include "dxf_writer.h"
#include "dxf_written_pairs.h"
#include "ezdxf_runner.h"
#include "glyph_table.h"
#include "mtext.h"
#include "opened_drawing.h"
#include "temp_environment.h"
#include "text.h"
#include "text_style_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

TextStyle notesStyle()
{
    TextStyle notes;
    notes.name = L"Notes";
    notes.widthFactor = 0.8;
    notes.obliqueAngle = 10.0;
    notes.fontFile = L"romans.shx";
    return notes;
}

// The entity a TEXT or MTEXT record builds in the drawing, written back as
// a save writes it: the pairs of its record.
std::vector<WrittenPair> roundTrip(const DrawingData& drawing, const std::string& record,
                                   EntityPtr& entity)
{
    ReadOne one(record);
    EXPECT_TRUE(one.read);
    mmObject attributes;
    attributes.colorSetting = 256;
    DxfBuildSettings settings;
    settings.glyphs = &glyphTable();
    settings.textStyles = &drawing.textStyles;
    entity = one.record.kind == DxfKindMText ? buildDxfMText(one.geometry.text, attributes, settings)
                                             : buildDxfText(one.geometry.text, attributes, settings);
    DxfMemoryOutput out;
    out.context.openSection = DxfSectionEntities;
    DxfWriteContext ctx(out.context, drawing, nullptr);
    ctx.layerNames[0] = L"0";
    ctx.space = &drawing.model;
    EXPECT_TRUE(writeDxfEntities(ctx, *entity));
    out.finish();
    const auto pairs = splitWrittenPairs(out.bytes());
    const char* type = one.record.kind == DxfKindMText ? "MTEXT" : "TEXT";
    return recordAt(pairs, findPair(pairs, 0, type));
}

// The STYLE table a save writes for the drawing.
std::vector<WrittenPair> writtenStyleTable(const DrawingData& drawing)
{
    DxfMemoryOutput out;
    out.context.openSection = DxfSectionTables;
    DxfWriteContext ctx(out.context, drawing, nullptr);
    EXPECT_TRUE(writeDxfStyleTable(ctx));
    out.finish();
    return splitWrittenPairs(out.bytes());
}

std::string asDxfText(const std::vector<WrittenPair>& pairs)
{
    std::string text;
    for (const WrittenPair& pair : pairs)
        text += std::to_string(pair.code) + "\n" + pair.value + "\n";
    return text;
}

void readStyles(const std::string& tableText, DrawingData& drawing)
{
    DxfHandle c = dxfOpenReadBuffer("0\nSECTION\n2\nTABLES\n" + tableText + "0\nENDSEC\n0\nEOF\n");
    ASSERT_EQ(dxfReadSectionName(c.get()), DxfSectionTables);
    readDxfTables(*c, drawing, DxfTablesMode::Open);
    EXPECT_EQ(c->sectionKind, DxfSectionNone);
}

} // namespace

TEST(DxfTextStyles, RecordsKeepStyleStretchSlantWidthAndZ)
{
    DrawingData drawing;
    drawing.reset();
    drawing.textStyles.add(notesStyle());

    struct Row {
        const char* record;
        const char* style;     // 7 as written
        const char* factor;    // 41: width factor (TEXT) or reference width (MTEXT)
        const char* oblique;   // 51 (TEXT only)
        const char* z;         // 30
        double drawnFactor;    // what the entity is drawn with
    };
    const Row rows[] = {
        {"0\nTEXT\n10\n1\n20\n2\n30\n2.5\n40\n1\n1\nA\n7\nNotes\n41\n0.75\n51\n15\n", "Notes", "0.75",
         "15.0", "2.5", 0.75},
        // No width factor of its own: its style's is drawn and left to the style.
        {"0\nTEXT\n10\n1\n20\n2\n40\n1\n1\nA\n7\nnotes\n", "Notes", "", "0.0", "0.0", 0.8},
        // Written alone, with no STYLE table to add it to: Standard.
        {"0\nTEXT\n10\n1\n20\n2\n40\n1\n1\nA\n7\nMissing\n41\n2\n", "Standard", "2.0", "0.0", "0.0",
         2.0},
        {"0\nTEXT\n10\n1\n20\n2\n40\n1\n1\nA\n", "Standard", "1.0", "0.0", "0.0", 1.0},
        {"0\nTEXT\n10\n1\n20\n2\n40\n1\n1\nA\n7\nSTANDARD\n51\n-20\n", "Standard", "1.0", "-20.0",
         "0.0", 1.0},
        // A multi-line text has no stretch of its own: its style's is drawn.
        {"0\nMTEXT\n10\n1\n20\n2\n30\n-4\n40\n1\n41\n169.5\n7\nNotes\n1\nA B\n", "Notes", "169.5", "",
         "-4.0", 0.8},
        {"0\nMTEXT\n10\n1\n20\n2\n40\n1\n1\nA B\n", "Standard", "", "", "0.0", 1.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.record);
        EntityPtr entity;
        const auto record = roundTrip(drawing, row.record, entity);
        ASSERT_FALSE(record.empty());
        EXPECT_EQ(valueOf(record, 7), row.style);
        EXPECT_EQ(valueOf(record, 41), row.factor);
        EXPECT_EQ(valueOf(record, 51), row.oblique);
        EXPECT_EQ(valueOf(record, 30), row.z);
        EXPECT_EQ(static_cast<const mmTextBase&>(*entity).widthFactor, row.drawnFactor);
    }
}

TEST(DxfTextStyles, StyleTableIsReadAndWrittenBackAsRead)
{
    const std::string table = "0\nTABLE\n2\nSTYLE\n70\n5\n"
                              "0\nSTYLE\n2\nSTANDARD\n70\n0\n40\n0\n41\n0.9\n50\n0\n71\n0\n42\n2.5\n3\ntxt\n4\n\n"
                              "0\nSTYLE\n2\nNotes\n70\n0\n40\n3.5\n41\n0.8\n50\n10\n71\n2\n42\n3.5\n3\nromans.shx\n"
                              "4\nbigfont.shx\n"
                              // a shape file: no name, nothing a text can name
                              "0\nSTYLE\n2\n\n70\n1\n42\n0.2\n3\nC:\\Shapes\\ltypeshp.shx\n"
                              "0\nSTYLE\n2\nNOTES\n70\n0\n41\n5\n3\nother.shx\n"
                              "0\nSTYLE\n2\nTitle\n70\n0\n41\n1\n3\narialbd.ttf\n"
                              "1001\nACAD\n1000\nArial Black\n1071\n34\n"
                              "0\nENDTAB\n";
    DrawingData drawing;
    drawing.reset();
    readStyles(table, drawing);
    const auto& styles = drawing.textStyles.styles();
    ASSERT_EQ(styles.size(), 3u);
    EXPECT_EQ(styles[0].name, L"STANDARD");
    EXPECT_EQ(styles[0].widthFactor, 0.9);
    EXPECT_EQ(styles[1].name, L"Notes");
    EXPECT_EQ(styles[1].bigFontFile, L"bigfont.shx");
    EXPECT_EQ(styles[1].generationFlags, 2);
    EXPECT_EQ(styles[1].widthFactor, 0.8); // the first of two names alike
    EXPECT_EQ(styles[2].fontFamily, L"Arial Black");
    EXPECT_EQ(styles[2].fontFlags, 34);

    const auto pairs = writtenStyleTable(drawing);
    EXPECT_EQ(valueOf(pairs, 70), "5"); // Standard, Annotative, Notes, Title, the shape file
    // The shape file's entry as read, path and last height.
    long shapesAt = findPair(pairs, 3, "C:\\Shapes\\ltypeshp.shx");
    ASSERT_GE(shapesAt, 0);
    while (pairs[static_cast<std::size_t>(shapesAt)].code != 0)
        --shapesAt;
    const auto shapes = recordAt(pairs, shapesAt);
    EXPECT_EQ(valueOf(shapes, 2), "");
    EXPECT_EQ(valueOf(shapes, 70), "1");
    EXPECT_EQ(valueOf(shapes, 42), "0.2");
    const auto standard = recordAt(pairs, findPair(pairs, 2, "Standard") - 5);
    EXPECT_EQ(valueOf(standard, 5), "11"); // the handle dimension styles name
    EXPECT_EQ(valueOf(standard, 3), "txt");
    EXPECT_EQ(valueOf(standard, 41), "0.9");
    EXPECT_EQ(valueOf(recordAt(pairs, findPair(pairs, 2, "Annotative") - 5), 5), "132");
    const auto notes = recordAt(pairs, findPair(pairs, 2, "Notes") - 5);
    for (const auto& [code, value] : std::map<int, std::string>{{40, "3.5"}, {41, "0.8"},
                                                                  {50, "10.0"}, {71, "2"},
                                                                  {3, "romans.shx"}, {4, "bigfont.shx"}})
        EXPECT_EQ(valueOf(notes, code), value) << code;
    EXPECT_EQ(valueOf(notes, 1001), "");
    const auto title = recordAt(pairs, findPair(pairs, 2, "Title") - 5);
    EXPECT_EQ(valueOf(title, 1000), "Arial Black");

    // Read back, the written table holds the same styles.
    DrawingData again;
    again.reset();
    readStyles(asDxfText(pairs), again);
    ASSERT_EQ(again.textStyles.styles().size(), 4u);
    for (const TextStyle& style : styles) {
        const TextStyle* back = again.textStyles.find(style.name);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->fontFile, style.fontFile);
        EXPECT_EQ(back->widthFactor, style.widthFactor);
        EXPECT_EQ(back->obliqueAngle, style.obliqueAngle);
        EXPECT_EQ(back->fontFamily, style.fontFamily);
    }
}

// Real drawings opened and saved as the program does: every text keeps its
// style, width factor, oblique angle, reference width and z in ezdxf's eyes,
// every style its font and values, and the saved file audits clean. (What
// multi-line texts show is compared, since formatting codes are not kept.)
TEST(DxfTextStylesInEzdxf, RealDrawingsKeepTheirTextStyles)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    const std::filesystem::path root = TARVEX_TESTDATA_DIR;
    const char* const names[] = {"skymakerolof-dxf/floorplan.dxf", "dxf-parser/api-cw750-details.dxf",
                                 "dxf-parser/extendeddata.dxf", "netdxf/sample.dxf",
                                 "csharp-dwg-lib/sample_AC1018_ascii.dxf"};
    const std::string script = R"(import ezdxf, sys
doc = ezdxf.readfile(sys.argv[1])
styles = {s.dxf.name.lower() for s in doc.styles if s.dxf.name}
def style(e):
    n = e.dxf.get('style', 'Standard').lower()
    return n if n in styles else 'standard'
rows = []
layouts = [doc.modelspace()] + [b for b in doc.blocks if not b.name.startswith('*')]
for layout in layouts:
    for e in layout.query('TEXT MTEXT'):
        if e.dxftype() == 'TEXT':
            rows.append(('TEXT', e.dxf.text, style(e), round(e.dxf.get('width', 1.0), 6),
                         round(e.dxf.get('oblique', 0.0), 6), round(e.dxf.insert.z, 6)))
        else:
            rows.append(('MTEXT', e.plain_text()[:40], style(e), round(e.dxf.get('width', 0.0), 6), 0.0,
                         round(e.dxf.insert.z, 6)))
for r in sorted(rows):
    print(r)
for s in sorted(doc.styles, key=lambda s: s.dxf.name.lower()):
    if s.dxf.name and s.dxf.name.lower() in {r[2] for r in rows}:
        print('STYLE', s.dxf.name.lower(), s.dxf.font.lower(), round(s.dxf.width, 6), round(s.dxf.oblique, 6))
print('texts', len(rows))
)";
    const std::string audit = "import ezdxf, sys\n"
                              "doc = ezdxf.readfile(sys.argv[1])\n"
                              "a = doc.audit()\n"
                              "print('errors', len(a.errors), [e.message for e in a.errors][:3])\n";
    ScopedTempDir env;
    SavedLineTypes lineTypes;
    int compared = 0;
    for (const char* name : names) {
        const std::filesystem::path path = root / name;
        if (!std::filesystem::exists(path))
            continue;
        SCOPED_TRACE(name);
        OpenedDrawing opened(path);
        ASSERT_TRUE(opened.opened);
        const std::filesystem::path saved = env.file("saved.dxf");
        ASSERT_TRUE(opened.save(saved));
        int exitIn = 0;
        int exitOut = 0;
        const auto before = runEzdxfScript(env.path(), script, path, exitIn);
        const auto after = runEzdxfScript(env.path(), script, saved, exitOut);
        ASSERT_EQ(exitIn, 0) << (before.empty() ? "" : before.back());
        ASSERT_EQ(exitOut, 0) << (after.empty() ? "" : after.back());
        EXPECT_EQ(after, before);
        int exitAudit = 0;
        const auto audited = runEzdxfScript(env.path(), audit, saved, exitAudit);
        ASSERT_FALSE(audited.empty());
        EXPECT_EQ(audited.back().substr(0, 9), "errors 0 ") << audited.back();
        ++compared;
    }
    if (compared == 0)
        GTEST_SKIP() << "no test data";
}
