// A whole number or a real that is malformed ("12x", "1.5" where a whole
// number belongs, "1.2.3"), and a whole number that is missing or beyond
// what its group holds ("70000" in a 16-bit group), in any section of a
// drawing makes the record holding it damaged: it is named after the open,
// nothing else is lost, not read as its first digits or a clamped value, and
// what is saved audits clean without the malformed text.

#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One record of every section and of every kind of table, a block, drawn and
// carried entities and objects of the OBJECTS section.
const char* const kMakeDrawing = R"PY(
import sys, ezdxf
doc = ezdxf.new('R2000')
doc.header['$INSUNITS'] = 4
doc.header['$LTSCALE'] = 2.0
doc.layers.new('Walls', dxfattribs={'color': 1})
doc.linetypes.new('DASHED2', dxfattribs={'description': 'dashes', 'pattern': [0.75, 0.5, -0.25]})
doc.styles.new('Notes', dxfattribs={'font': 'txt', 'width': 0.8})
doc.dimstyles.new('Plan', dxfattribs={'dimtxt': 0.4, 'dimtad': 1})
doc.views.new('Front', dxfattribs={'height': 10.0, 'width': 20.0})
doc.ucs.new('Tilted', dxfattribs={'origin': (1, 2, 0)})
doc.appids.new('OTHER_APP')
door = doc.blocks.new('Door')
door.add_line((0, 0), (1, 0), dxfattribs={'color': 2})
door.add_circle((0, 0), 1, dxfattribs={'color': 2})
msp = doc.modelspace()
line = msp.add_line((0, 0), (5, 5), dxfattribs={'color': 3})
msp.add_line((1, 0), (6, 5), dxfattribs={'color': 3})
msp.add_lwpolyline([(0, 0), (1, 0), (1, 1)])
msp.add_text('note', dxfattribs={'height': 1, 'halign': 1, 'align_point': (2, 2)})
msp.add_circle((0, 0), 2, dxfattribs={'lineweight': 25})
msp.add_blockref('Door', (3, 3))
msp.add_ray((0, 0), (1, 0), dxfattribs={'color': 4})
doc.groups.new('G1').extend([line])
doc.saveas(sys.argv[1])
)PY";

// "errors N" of ezdxf's audit for every file named, strictly loaded.
const char* const kAuditScript = R"PY(
import sys, ezdxf
for name in sys.argv[1:]:
    print('errors', len(ezdxf.readfile(name).audit().errors))
)PY";

using Lines = std::vector<std::string>;

Lines linesOf(const std::string& text)
{
    Lines lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// One malformed value: in the section, the first record of that name (in
// HEADER, the variable) whose group 2 is named (empty: the first one), the
// first pair of the code gets value.
struct Damage {
    const char* section;
    const char* record;
    const char* named;
    const char* code;
    const char* value;
    const char* notRead; // all the open names
};

// The value line of the damaged pair; 0 when the file lacks it.
std::size_t damagedLine(const Lines& lines, const Damage& damage)
{
    std::size_t at = 0;
    while (at + 3 < lines.size() && !(trimmed(lines[at + 1]) == "SECTION" && lines[at + 3] == damage.section))
        at += 2;
    const bool header = std::string(damage.section) == "HEADER";
    const std::string start = header ? "9" : "0";
    for (; at + 1 < lines.size(); at += 2) {
        if (trimmed(lines[at]) != start || lines[at + 1] != damage.record)
            continue;
        std::size_t pair = at + 2;
        bool named = !*damage.named;
        std::size_t found = 0;
        for (; pair + 1 < lines.size() && trimmed(lines[pair]) != "0" && (!header || trimmed(lines[pair]) != "9");
             pair += 2) {
            if (trimmed(lines[pair]) == "2" && lines[pair + 1] == damage.named)
                named = true;
            if (!found && trimmed(lines[pair]) == damage.code)
                found = pair + 1;
        }
        if (named && found)
            return found;
    }
    return 0;
}

void writeLines(const fs::path& path, const Lines& lines)
{
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines)
        out << line << "\r\n";
}

class DxfMalformedNumbers : public EzdxfSaveTest {};

TEST_F(DxfMalformedNumbers, AMalformedNumberInAnySectionDamagesItsRecordAlone)
{
    const Damage damages[] = {
        {"HEADER", "$INSUNITS", "", "70", "4x", "1 $INSUNITS (damaged)"},
        {"HEADER", "$LTSCALE", "", "40", "2.0.1", "1 $LTSCALE (damaged)"},
        {"TABLES", "LAYER", "Walls", "62", "1.5", "1 LAYER (damaged)"},
        {"TABLES", "LTYPE", "DASHED2", "73", "abc", "1 LTYPE (damaged)"},
        {"TABLES", "STYLE", "Notes", "71", "12x", "1 STYLE (damaged)"},
        {"TABLES", "DIMSTYLE", "Plan", "77", "1.0", "1 DIMSTYLE (damaged)"},
        {"TABLES", "VPORT", "*Active", "71", "0x1", "1 VPORT (damaged)"},
        {"TABLES", "VIEW", "Front", "70", "abc", "1 VIEW (damaged)"},
        {"TABLES", "UCS", "Tilted", "70", "1.5", "1 UCS (damaged)"},
        {"TABLES", "UCS", "Tilted", "10", "1.2.3", "1 UCS (damaged)"},
        {"TABLES", "APPID", "OTHER_APP", "70", "12x", "1 APPID (damaged)"},
        {"BLOCKS", "BLOCK", "Door", "70", "abc", "1 BLOCK (damaged), 1 INSERT"},
        {"BLOCKS", "LINE", "", "62", "12x", "1 LINE (damaged)"},
        {"ENTITIES", "LINE", "", "62", "12x", "1 LINE (damaged)"},
        {"ENTITIES", "LWPOLYLINE", "", "90", "3.0", "1 LWPOLYLINE (damaged)"},
        {"ENTITIES", "TEXT", "", "72", "one", "1 TEXT (damaged)"},
        {"ENTITIES", "CIRCLE", "", "370", "25mm", "1 CIRCLE (damaged)"},
        {"ENTITIES", "RAY", "", "62", "4 4", "1 RAY (damaged)"},
        {"OBJECTS", "GROUP", "", "70", "abc", "1 GROUP (damaged)"},
        {"OBJECTS", "MLINESTYLE", "", "71", "2.5", "1 MLINESTYLE (damaged)"},
        {"OBJECTS", "MLINESTYLE", "", "49", "0.5.5", "1 MLINESTYLE (damaged)"},
        {"OBJECTS", "LAYOUT", "", "70", "1x", "1 LAYOUT page set-up (damaged)"},
        // Nothing, or a number the group's type cannot hold: 8 bits (280-299)
        // and 16 bits take their width signed or unsigned, 32 bits signed.
        {"HEADER", "$INSUNITS", "", "70", "", "1 $INSUNITS (damaged)"},
        {"HEADER", "$INSUNITS", "", "70", "70000", "1 $INSUNITS (damaged)"},
        // A layer's colour beyond the palette is a packed RGB value: 32 bits.
        {"TABLES", "LAYER", "Walls", "62", "99999999999", "1 LAYER (damaged)"},
        {"TABLES", "LAYER", "Walls", "370", "", "1 LAYER (damaged)"},
        {"TABLES", "LTYPE", "DASHED2", "73", "", "1 LTYPE (damaged)"},
        {"TABLES", "STYLE", "Notes", "71", "-32769", "1 STYLE (damaged)"},
        {"TABLES", "DIMSTYLE", "Plan", "284", "300", "1 DIMSTYLE (damaged)"},
        {"TABLES", "VPORT", "*Active", "71", "", "1 VPORT (damaged)"},
        {"TABLES", "VIEW", "Front", "281", "256", "1 VIEW (damaged)"},
        {"TABLES", "UCS", "Tilted", "70", "65536", "1 UCS (damaged)"},
        {"TABLES", "APPID", "OTHER_APP", "70", "  ", "1 APPID (damaged)"},
        {"BLOCKS", "BLOCK", "Door", "70", "", "1 BLOCK (damaged), 1 INSERT"},
        {"BLOCKS", "LINE", "", "62", "99999999999", "1 LINE (damaged)"},
        {"ENTITIES", "LINE", "", "62", "", "1 LINE (damaged)"},
        {"ENTITIES", "LINE", "", "62", "65537", "1 LINE (damaged)"},
        {"ENTITIES", "LWPOLYLINE", "", "90", "2147483648", "1 LWPOLYLINE (damaged)"},
        {"ENTITIES", "LWPOLYLINE", "", "90", "99999999999", "1 LWPOLYLINE (damaged)"},
        {"ENTITIES", "TEXT", "", "72", "70000", "1 TEXT (damaged)"},
        {"ENTITIES", "CIRCLE", "", "370", "", "1 CIRCLE (damaged)"},
        {"ENTITIES", "RAY", "", "62", "-40000", "1 RAY (damaged)"},
        {"OBJECTS", "GROUP", "", "70", "", "1 GROUP (damaged)"},
        {"OBJECTS", "MLINESTYLE", "", "71", "70000", "1 MLINESTYLE (damaged)"},
        {"OBJECTS", "MLEADERSTYLE", "", "290", "300", "1 MLEADERSTYLE (damaged)"},
        {"OBJECTS", "LAYOUT", "", "70", "", "1 LAYOUT page set-up (damaged)"},
    };
    const fs::path clean = env.file("clean.dxf");
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(env.path(), kMakeDrawing, clean));
    const Lines original = linesOf(savedText(clean));
    const fs::path cleanSaved = env.file("clean-saved.dxf");
    {
        startSessionLineTypes();
        OpenedDrawing opened(clean);
        ASSERT_TRUE(opened.opened);
        EXPECT_EQ(opened.named, L"; ");
        ASSERT_TRUE(opened.save(cleanSaved));
    }
    const std::string cleanText = savedText(cleanSaved);
    // Pairs of the damaged code with the damaged value.
    const auto occurrences = [](const std::string& text, const Damage& damage) {
        const Lines lines = linesOf(text);
        std::size_t count = 0;
        for (std::size_t at = 0; at + 1 < lines.size(); at += 2)
            count += trimmed(lines[at]) == damage.code && lines[at + 1] == damage.value;
        return count;
    };
    std::string files = "'" + cleanSaved.string() + "'";
    std::vector<std::string> labels{"clean"};
    for (const Damage& damage : damages) {
        const std::string label = std::string(damage.section) + " " + damage.record + " " + damage.named + " " +
                                  damage.code + " = " + damage.value;
        Lines lines = original;
        const std::size_t line = damagedLine(lines, damage);
        ASSERT_NE(line, 0u) << label << ": the fixture lacks the pair";
        lines[line] = damage.value;
        const std::string n = std::to_string(labels.size());
        const fs::path input = env.file("damaged" + n + ".dxf");
        writeLines(input, lines);

        startSessionLineTypes();
        OpenedDrawing opened(input);
        ASSERT_TRUE(opened.opened) << label;
        const std::string named = QString::fromStdWString(opened.named).toStdString();
        EXPECT_EQ(named, std::string(damage.notRead) + "; ") << label;

        const fs::path saved = env.file("saved" + n + ".dxf");
        ASSERT_TRUE(opened.save(saved)) << label;
        EXPECT_LE(occurrences(savedText(saved), damage), occurrences(cleanText, damage))
            << label << ": the malformed value is written back";
        files += " '" + saved.string() + "'";
        labels.push_back(label);
    }
    const fs::path script = env.file("audit.py");
    std::ofstream(script) << kAuditScript;
    const std::vector<std::string> audits = runPythonLines("'" + script.string() + "' " + files);
    ASSERT_EQ(audits.size(), labels.size()) << testing::PrintToString(audits);
    for (std::size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(audits[i], "errors 0") << labels[i];
}

} // namespace
