// Drawings opened and saved as the document does, read back by Tarvex and by
// ezdxf: what was read is written back.

#include "block.h"
#include "block_ref.h"
#include "circle.h"
#include "dimension.h"
#include "drawing_data.h"
#include "dwg_import.h"
#include "dxf_context.h"
#include "dxf_dimension_blocks.h"
#include "dxf_open.h"
#include "dxf_writer.h"
#include "ezdxf_runner.h"
#include "layer.h"
#include "linetype_table.h"
#include "mtext.h"
#include "polyline.h"
#include "spline.h"
#include "temp_environment.h"
#include "text.h"
#include "viewport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kTestData = TARVEX_TESTDATA_DIR;
const std::string kScripts = TARVEX_TEST_DATA_DIR;

std::string narrow(const std::wstring& text)
{
    std::string out;
    for (const wchar_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

bool isDwg(const fs::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    return extension == ".dwg";
}

// Keeps the process-wide linetype list as it was: reading a file adds to it.
class SavedLineTypes {
public:
    SavedLineTypes() : saved_(masterLineTypes()) {}
    ~SavedLineTypes() { masterLineTypes() = saved_; }

private:
    std::vector<LineType> saved_;
};

// A drawing opened as the document opens one: DXF files with a first layout
// for paper space and the image definitions, DWG files through the import.
struct OpenedDrawing {
    DrawingData drawing;
    bool opened = false;

    explicit OpenedDrawing(const fs::path& path)
    {
        LayoutSpace& layout = drawing.addLayout();
        if (isDwg(path))
            opened = readDwgDrawing(path, drawing, defaultDxfHost()).opened();
        else
            opened = readDxfDrawing(path, drawing, defaultDxfHost(), &layout, &drawing.imageDefs,
                                    &drawing.imageHandles)
                         .opened();
    }

    // Saves as the document saves: the dimension blocks first.
    bool save(const fs::path& path)
    {
        buildDimensionBlocks(drawing, nullptr);
        std::wstring error;
        return writeDxfDrawing(path, drawing, &drawing.imageDefs, error);
    }
};

std::vector<std::string> runPython(const std::string& arguments)
{
    const std::string command = std::string(TARVEX_PYTHON) + " " + arguments + " 2>&1";
    std::vector<std::string> lines;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return lines;
    std::string text;
    char buffer[4096];
    for (std::size_t n = 0; (n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;)
        text.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0) << command << "\n" << text;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Files that keep a difference after a round trip, each with its reason.
const std::map<std::string, std::string> kKnownDifferences = {
    {"ezdxf/mtext_columns_R2000.dxf", "MTEXT columns are read as separate texts"},
    {"qcad/example01.dxf", "dimension texts lose their inline formatting codes"},
    {"debian/librecad-data/tux.dxf", "$INSUNITS 0 is written after the tables ezdxf reads it from"},
    {"libredwg/2000/Leader.dwg", "DWG import converts no IMAGE"},
    {"libredwg/2004/Leader.dwg", "DWG import converts no IMAGE"},
    {"libredwg/r14/Leader.dwg", "DWG import converts no IMAGE"},
    {"libredwg/2000/PolyLine3D.dwg", "DWG import converts no 3D POLYLINE"},
    {"libredwg/2000/TS1.dwg", "DWG import converts no ELLIPSE, 3D POLYLINE, 3DFACE or IMAGE, no angular or radial DIMENSION"},
    {"libredwg/2000/entities-2d.dwg", "DWG import converts no MINSERT; its blank dimension text is kept"},
    {"libredwg/2000/entities-3d.dwg", "DWG import converts no MINSERT or 3DFACE; its blank dimension text is kept"},
    {"libredwg/example_2000.dwg", "DWG import converts no ELLIPSE, 3D POLYLINE, 3DFACE or IMAGE, no angular or radial DIMENSION"},
    {"libredwg/example_2004.dwg", "DWG import converts no ELLIPSE, 3D POLYLINE, 3DFACE or IMAGE, no angular or radial DIMENSION"},
    {"libredwg/example_r13.dwg", "DWG import converts no ELLIPSE, 3D POLYLINE, 3DFACE or IMAGE, no angular or radial DIMENSION; an anonymous block with them is left out"},
    {"libredwg/example_r14.dwg", "DWG import converts no ELLIPSE, 3D POLYLINE, 3DFACE or IMAGE, no angular or radial DIMENSION; an anonymous block with them is left out"},
};

bool tooLargeForTheRoundTrip(const fs::path& path)
{
    std::error_code error;
    return fs::file_size(path, error) > 20u * 1024u * 1024u;
}

class DxfRoundTripData : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::is_directory(kTestData))
            GTEST_SKIP() << "no test data";
        if (!ezdxfAvailable())
            GTEST_SKIP() << "ezdxf is not installed";
    }
    ScopedTempDir env;
    SavedLineTypes lineTypes;
};

// Every drawing of the test data that opens, saved and compared with its
// original (a DWG file with its DXF twin) by one ezdxf process.
TEST_F(DxfRoundTripData, EveryDrawingKeepsItsEntitiesAndProperties)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(kTestData)) {
        if (!entry.is_regular_file())
            continue;
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if ((extension == ".dxf" || extension == ".dwg") && !tooLargeForTheRoundTrip(entry.path()))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());

    const fs::path listPath = env.file("round_trip.txt");
    std::ofstream list(listPath);
    int saved = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const fs::path& path = files[i];
        fs::path original = path;
        std::string scope = "all";
        if (isDwg(path)) {
            original = path;
            original.replace_extension(".dxf");
            scope = "model";
            if (!fs::exists(original))
                original = path; // no twin: only the audit speaks
        }
        OpenedDrawing opened(path);
        if (!opened.opened)
            continue;
        const fs::path output = env.file("out" + std::to_string(i) + ".dxf");
        ASSERT_TRUE(opened.save(output)) << path;
        ++saved;
        if (original == path && isDwg(path))
            original = output;
        list << original.string() << "\t" << output.string() << "\t" << scope << "\t" << path.string() << "\n";
    }
    list.close();
    ASSERT_GT(saved, 50);

    const std::vector<std::string> lines =
        runPython("'" + kScripts + "/round_trip_compare.py' '" + listPath.string() + "'");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "compared\t" + std::to_string(saved));
    std::map<std::string, std::vector<std::string>> differences;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::size_t tab = lines[i].find('\t');
        if (tab == std::string::npos)
            continue; // ezdxf's own notes on what it recovered
        const std::string file = fs::relative(lines[i].substr(0, tab), kTestData).string();
        const std::string what = lines[i].substr(tab + 1);
        if (what.rfind("original unreadable", 0) == 0)
            continue;
        differences[file].push_back(what);
    }
    for (const auto& [file, what] : differences) {
        if (kKnownDifferences.count(file))
            continue;
        std::string all;
        for (const std::string& line : what)
            all += "\n  " + line;
        ADD_FAILURE() << file << all;
    }
}

} // namespace
