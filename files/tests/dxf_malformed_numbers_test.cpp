// A whole number or a real that is malformed ("12x", "1.5" where a whole
// number belongs, "1.2.3") in any section of a drawing makes the record
// holding it damaged: it is named after the open, not read as its first
// digits, and what is saved audits clean without the malformed text.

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
    const char* notRead; // what the open names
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
        {"HEADER", "$INSUNITS", "", "70", "4x", "$INSUNITS (damaged)"},
        {"HEADER", "$LTSCALE", "", "40", "2.0.1", "$LTSCALE (damaged)"},
        {"TABLES", "LAYER", "Walls", "62", "1.5", "LAYER (damaged)"},
        {"TABLES", "LTYPE", "DASHED2", "73", "abc", "LTYPE (damaged)"},
        {"TABLES", "STYLE", "Notes", "71", "12x", "STYLE (damaged)"},
        {"TABLES", "DIMSTYLE", "Plan", "77", "1.0", "DIMSTYLE (damaged)"},
        {"TABLES", "VPORT", "*Active", "71", "0x1", "VPORT (damaged)"},
        {"TABLES", "VIEW", "Front", "70", "abc", "VIEW (damaged)"},
        {"TABLES", "UCS", "Tilted", "70", "1.5", "UCS (damaged)"},
        {"TABLES", "UCS", "Tilted", "10", "1.2.3", "UCS (damaged)"},
        {"TABLES", "APPID", "OTHER_APP", "70", "12x", "APPID (damaged)"},
        {"BLOCKS", "BLOCK", "Door", "70", "abc", "BLOCK (damaged)"},
        {"BLOCKS", "LINE", "", "62", "12x", "LINE (damaged)"},
        {"ENTITIES", "LINE", "", "62", "12x", "LINE (damaged)"},
        {"ENTITIES", "LWPOLYLINE", "", "90", "3.0", "LWPOLYLINE (damaged)"},
        {"ENTITIES", "TEXT", "", "72", "one", "TEXT (damaged)"},
        {"ENTITIES", "CIRCLE", "", "370", "25mm", "CIRCLE (damaged)"},
        {"ENTITIES", "RAY", "", "62", "4 4", "RAY (damaged)"},
        {"OBJECTS", "GROUP", "", "70", "abc", "GROUP (damaged)"},
        {"OBJECTS", "MLINESTYLE", "", "71", "2.5", "MLINESTYLE (damaged)"},
        {"OBJECTS", "MLINESTYLE", "", "49", "0.5.5", "MLINESTYLE (damaged)"},
        {"OBJECTS", "LAYOUT", "", "70", "1x", "LAYOUT page set-up (damaged)"},
    };
    const fs::path clean = env.file("clean.dxf");
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(env.path(), kMakeDrawing, clean));
    const Lines original = linesOf(savedText(clean));
    const fs::path cleanSaved = env.file("clean-saved.dxf");
    {
        startSessionLineTypes();
        OpenedDrawing opened(clean);
        ASSERT_TRUE(opened.opened);
        EXPECT_EQ(opened.named.find(L"damaged"), std::wstring::npos)
            << QString::fromStdWString(opened.named).toStdString();
        ASSERT_TRUE(opened.save(cleanSaved));
    }
    const std::string cleanText = savedText(cleanSaved);
    const auto occurrences = [](const std::string& text, const std::string& value) {
        std::size_t count = 0;
        for (std::size_t at = text.find("\n" + value + "\r\n"); at != std::string::npos;
             at = text.find("\n" + value + "\r\n", at + 1))
            ++count;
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
        EXPECT_NE(named.find(std::string("1 ") + damage.notRead), std::string::npos) << label << ": " << named;

        const fs::path saved = env.file("saved" + n + ".dxf");
        ASSERT_TRUE(opened.save(saved)) << label;
        EXPECT_LE(occurrences(savedText(saved), damage.value), occurrences(cleanText, damage.value))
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
