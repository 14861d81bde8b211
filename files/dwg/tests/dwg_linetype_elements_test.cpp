// The texts and shapes of complex DWG linetypes: decoded from their bits
// (texts from the strings area after the dashes), taken into the linetype
// list as the DXF reader takes the DXF twin's, and written by a save as the
// twin holds them (ezdxf reads both).

#include "dwg/dwg_decode_tables.h"
#include "tests/ezdxf_runner.h"
#include "tests/opened_drawing.h"
#include "dwg_test_support.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One dash of a hand-made linetype, its members in the order LinetypeBits writes them to the data
// stream; only style goes elsewhere, to the handle stream. The defaults make a plain dash, so
// Dash{0.5} is a length with no shape, text or style. The tests fill it by position, so a member
// moved here shifts every value behind it.
struct Dash {
    double length = 0.0;
    int shape = 0;
    double x = 0.0, y = 0.0, scale = 1.0, rotation = 0.0;
    int flags = 0;
    // Zero is written as a null reference. Any other value is written as exactly two bytes, so it
    // must stay within 0xFFFF.
    DwgHandle style = 0;
};

// An R2000 LTYPE's data after its common part, and its handles after the
// common ones: the external reference block, then one style per dash.
struct LinetypeBits {
    Bits data;
    Bits handles;

    // Writes both streams at once. A stringsBytes below 256 ends the data too early, and
    // withStyles false ends the handles after the block reference; these are the two ways the
    // tests damage a linetype without touching its dashes.
    LinetypeBits(const std::vector<Dash>& dashes, const std::string& strings, std::size_t stringsBytes = 256,
                 bool withStyles = true)
    {
        // text() returns the data stream, so the bits chained after it land right behind the
        // characters. "10" is the packed form of a zero short, with no bytes after it.
        text("COMPLEX").bits("0").bits("10").bits("0"); // name, flags, no xref
        text("with texts").bits("00").rd(1.25);         // description, pattern length
        // The count is a single raw byte, so more than 255 dashes would wrap.
        data.byte('A').byte(static_cast<uint8_t>(dashes.size()));
        for (const Dash& d : dashes) {
            data.bits("00").rd(d.length);
            // The "00" prefix says that the number follows in full, here as 16 bits. The two
            // offsets below have no prefix because they are raw doubles.
            data.bits("00").rs(static_cast<uint16_t>(d.shape));
            data.rd(d.x).rd(d.y);
            data.bits("00").rd(d.scale);
            data.bits("00").rd(d.rotation);
            data.bits("00").rs(static_cast<uint16_t>(d.flags));
        }
        // Fills the area with zeros behind the texts: the 7 bytes of "GAS\0HW\0" are followed by
        // 249 zeros, or by 3 when the area is cut to 10. It is written even for a linetype without
        // texts.
        for (std::size_t i = 0; i < stringsBytes; ++i)
            data.byte(i < strings.size() ? static_cast<uint8_t>(strings[i]) : 0);
        handles.byte(0x50); // no external reference block
        if (!withStyles)
            return;
        // References go in dash order, and a dash without a style still writes a null one, since
        // nothing but its position ties a reference to its dash. 0x27F becomes 52 02 7F: the low
        // half of the first byte is the number of bytes that follow.
        for (const Dash& d : dashes) {
            if (d.style)
                handles.byte(0x52).byte(static_cast<uint8_t>(d.style >> 8)).byte(static_cast<uint8_t>(d.style));
            else
                handles.byte(0x50);
        }
    }

    Bits& text(const std::string& value)
    {
        // "01" announces a short held in one byte, so a text here can have at most 255 characters.
        data.bits("01").byte(static_cast<uint8_t>(value.size()));
        for (char c : value)
            data.byte(static_cast<uint8_t>(c));
        return data;
    }

    bool decode(DwgLinetype& linetype) const
    {
        // The version is set by hand, as there is no file header here to take it from.
        DwgObjectStreams streams;
        streams.version = DwgVersion::R2000;
        streams.data = data.reader();
        streams.handles = handles.reader();
        return decodeDwgLinetype(streams, linetype);
    }
};

std::string describe(const DwgLinetypeElement& e)
{
    // The stream prints six significant digits, which is why the expected texts show pi as
    // 3.14159. The style is in hexadecimal, so 0x27F reads 27F.
    std::ostringstream out;
    out << e.dash << " flags " << e.flags << " shape " << e.shape << " text '" << narrow(e.text) << "' style "
        << hexHandle(e.style) << " at " << e.offset.x << "," << e.offset.y << " scale " << e.scale << " turn "
        << e.rotation;
    return out.str();
}

TEST(DwgLinetypeElements, DecodedFromTheDashesAndTheStringsArea)
{
    const double pi = std::numbers::pi;
    const Dash plain{0.5};
    // A text's shape number is where its text starts in the strings area;
    // the bit of value 8 is the writer's own.
    const Dash gas{-0.2, 0, -0.1, -0.05, 0.1, 0.0, 2 | 8, 0x11};
    // A real shape: its number must come back as 131 with an empty text, and its flags 4 | 1 as 5.
    // The style needs both handle bytes.
    const Dash track{-0.25, 131, 0.2, 0.0, 0.2, pi, 4 | 1, 0x27F};
    // Shape 4 is the place of the H in the strings area: G, A, S and the closing zero take 0 to 3.
    const Dash hw{-0.3, 4, 0.0, 0.1, 0.5, 0.0, 2, 0x11};
    // The length is given because a string built from the literal alone would stop at the zero
    // after GAS.
    const std::string strings("GAS\0HW\0", 7);
    struct Case {
        const char* name;
        LinetypeBits bits;
        std::vector<std::string> elements;
    };
    // A decoded text element has shape 0, its number having served as the place of the text, and
    // the gas dash's flags 10 come back as 2. The text at 300 lies outside the 256 bytes. In each
    // damaged case the whole element list must be empty, even though "GAS" itself lies within the
    // first 10 bytes.
    const Case cases[] = {
        {"texts and a shape", LinetypeBits({plain, gas, track, hw}, strings),
         {"1 flags 2 shape 0 text 'GAS' style 11 at -0.1,-0.05 scale 0.1 turn 0",
          "2 flags 5 shape 131 text '' style 27F at 0.2,0 scale 0.2 turn 3.14159",
          "3 flags 2 shape 0 text 'HW' style 11 at 0,0.1 scale 0.5 turn 0"}},
        {"a text beyond the strings area", LinetypeBits({plain, Dash{-0.2, 300, 0, 0, 1, 0, 2, 0x11}}, strings), {}},
        {"the strings area cut short", LinetypeBits({plain, gas}, strings, 10), {}},
        {"no style references", LinetypeBits({plain, gas}, strings, 256, false), {}},
        {"dashes alone", LinetypeBits({plain, Dash{-0.25}}, ""), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DwgLinetype linetype;
        // Damaged elements must not fail the decode, so this holds for every case.
        ASSERT_TRUE(c.bits.decode(linetype));
        EXPECT_EQ(narrow(linetype.entry.name), "COMPLEX");
        EXPECT_EQ(linetype.patternLength, 1.25);
        // What cannot be read of the elements costs only them.
        EXPECT_EQ(linetype.dashes.size(), c.name == std::string("texts and a shape") ? 4u : 2u);
        std::vector<std::string> elements;
        for (const DwgLinetypeElement& e : linetype.elements)
            elements.push_back(describe(e));
        EXPECT_EQ(elements, c.elements);
    }
}

// The two files of a pair hold the same linetypes, so the DXF side gives the expected values and
// none are written out here.
struct Twin {
    const char* dwg;
    const char* dxf;
    bool r14 = false; // table names in capitals
};

// The save test takes the third pair by its index, so new pairs belong at the end. The AC1014
// drawing is compared with the AC1015 DXF, hence its r14 mark.
const Twin kTwins[] = {
    {"csharp-dwg-lib/sample_AC1014.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf", true},
    {"csharp-dwg-lib/sample_AC1015.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf"},
    {"csharp-dwg-lib/sample_AC1018.dwg", "csharp-dwg-lib/sample_AC1018_ascii.dxf"},
};

// Used on both sides of a comparison, so names differing only in case become equal. toupper needs
// the unsigned cast, as a negative char is outside its range.
std::string folded(const std::wstring& name, bool r14)
{
    std::string text = narrow(name);
    if (r14)
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The file's complex linetypes as the list holds them after it is opened.
std::vector<std::string> complexLineTypes(const fs::path& path, bool r14)
{
    // The linetype list is not part of the opened drawing, so it is started again before each
    // open; entries left by the DXF twin could otherwise stand in for ones the DWG failed to
    // bring.
    startSessionLineTypes();
    OpenedDrawing opened(path);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed open is recorded
    // and the function goes on.
    EXPECT_TRUE(opened.opened) << path;
    std::vector<std::string> lines;
    for (const LineType& type : masterLineTypes()) {
        if (type.elements.empty())
            continue;
        std::ostringstream out;
        out << folded(type.name, r14) << " " << type.patternLength << " [";
        for (double d : type.dashes)
            out << " " << d;
        out << " ]";
        for (const LineTypeElement& e : type.elements)
            out << " | " << e.dash << " " << e.flags << " " << e.shape << " '" << folded(e.styleName, r14) << "' '"
                << folded(e.shapeFile, r14) << "' " << e.scale << " " << e.rotation << " " << e.offsetX << " "
                << e.offsetY << " '" << narrow(e.text) << "'";
        lines.push_back(out.str());
    }
    return lines;
}

TEST(DwgLinetypeElements, TakenAsTheDxfTwinsAre)
{
    for (const Twin& twin : kTwins) {
        // The skip leaves the whole test, so a missing pair also ends the check of the pairs after
        // it.
        if (!fs::exists(testdata(twin.dwg)) || !fs::exists(testdata(twin.dxf)))
            GTEST_SKIP() << "no test data";
        SCOPED_TRACE(twin.dwg);
        SavedLineTypes keep;
        const std::vector<std::string> fromDxf = complexLineTypes(testdata(twin.dxf), twin.r14);
        // Without this count, two empty lists would compare as equal.
        ASSERT_EQ(fromDxf.size(), 4u); // GAS_LINE, TRACKS, ZIGZAG, BATTING
        EXPECT_EQ(complexLineTypes(testdata(twin.dwg), twin.r14), fromDxf);
    }
}

// Each complex linetype as ezdxf reads it, its style references by the
// style's name (the shape file of an unnamed one).
const char* const kLineTypes = R"PY(
import sys, ezdxf
for path in sys.argv[1:]:
    doc = ezdxf.readfile(path)
    for lt in doc.linetypes:
        tags = lt.pattern_tags.tags if lt.pattern_tags else []
        if not any(t.code == 74 and t.value for t in tags):
            continue
        out = []
        for t in tags:
            if t.code == 340:
                s = doc.entitydb.get(t.value)
                out.append('340:' + (s.dxf.name or s.dxf.font if s else '?'))
            elif isinstance(t.value, float):
                out.append('%d:%.9g' % (t.code, t.value))
            else:
                out.append('%d:%s' % (t.code, t.value))
        print(lt.dxf.name, ' '.join(out))
)PY";

// Opens the DWG, saves it as DXF and lets one script print both that and the twin. Style handles
// may differ between the two files, so the script prints names in their place, and numbers to nine
// significant digits.
TEST(DwgLinetypeElements, SavedAsTheTwinHoldsThem)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    // This pair is not marked r14, so the script's output can be compared without folding the
    // case.
    const Twin& twin = kTwins[2];
    if (!fs::exists(testdata(twin.dwg)) || !fs::exists(testdata(twin.dxf)))
        GTEST_SKIP() << "no test data";
    ScopedTempDir env;
    SavedLineTypes keep;
    startSessionLineTypes();
    OpenedDrawing opened(testdata(twin.dwg));
    ASSERT_TRUE(opened.opened);
    const std::string saved = env.file("saved.dxf");
    ASSERT_TRUE(opened.save(saved));
    // The unnamed stream closes at the end of this statement, so the script is complete on disk
    // before Python runs it.
    std::ofstream(env.file("linetypes.py")) << kLineTypes;
    const std::string script = "'" + env.file("linetypes.py") + "' ";
    const std::vector<std::string> expected = runPythonLines(script + "'" + testdata(twin.dxf).string() + "'");
    // Guards against a script that prints nothing for either file, which would make the comparison
    // below pass.
    ASSERT_EQ(expected.size(), 4u);
    EXPECT_EQ(runPythonLines(script + "'" + saved + "'"), expected);
}

} // namespace
