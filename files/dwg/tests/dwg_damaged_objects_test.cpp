#include "dwg/dwg_convert.h"
#include "dwg/dwg_decode.h"
#include "dwg/dwg_file.h"
#include "dwg/dwg_import.h"
#include "tests/ezdxf_runner.h"
#include "tests/opened_drawing.h"

#include "drawing_data.h"
#include "dxf_context.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kTestData = TARVEX_TESTDATA_DIR;

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One object of each kind the import can do without, its data overwritten
// so that it fails its check: the drawing opens, and the "Not read" line
// names the object by its kind; the file saved loads in ezdxf.
TEST(DwgDamagedObjects, ADamagedObjectIsNamedByItsKind)
{
    const fs::path source = kTestData / "libredwg/example_2000.dwg";
    if (!fs::exists(source))
        GTEST_SKIP() << "no test data at " << kTestData;
    const std::string whole = readBytes(source);
    DwgFile file;
    ASSERT_TRUE(file.open(std::vector<uint8_t>(whole.begin(), whole.end())));
    DwgDrawing decoded;
    ASSERT_TRUE(decodeDwgDrawing(file, decoded));

    // The first entity of each kind that is neither read nor needed for the
    // file to open.
    std::map<std::string, const DwgObjectEntry*> firstOfKind;
    for (const DwgObjectEntry& entry : file.objects()) {
        if (!entry.entity || entry.size < 8)
            continue;
        const auto found = decoded.indexByHandle.find(entry.handle);
        if (found == decoded.indexByHandle.end())
            continue;
        const DwgObject& object = decoded.objects[found->second];
        const std::string kind = dwgEntityKindName(decoded, object);
        if (kind == "REGION" || kind == "3DSOLID" || kind == "OLE2FRAME" || kind == "BODY")
            firstOfKind.emplace(kind, &entry);
    }
    ASSERT_FALSE(firstOfKind.empty());

    ScopedTempDir dir;
    for (const auto& [kind, entry] : firstOfKind) {
        SCOPED_TRACE(kind);
        std::string damaged = whole;
        for (std::size_t i = entry->offset + 2; i < entry->offset + entry->size; ++i)
            damaged[i] = static_cast<char>(i * 131 + 7);
        const fs::path path = dir.file("damaged.dwg");
        std::ofstream(path, std::ios::binary) << damaged;
        SavedLineTypes keepLineTypes;
        DrawingData drawing;
        LayoutSpace& layout = drawing.addLayout();
        const DwgReadResult result =
            readDwgDrawing(path, drawing, defaultDxfHost(), &layout, &drawing.imageDefs, &drawing.imageHandles);
        ASSERT_TRUE(result.opened());
        const auto named = result.notRead.counts.find(kind + " (damaged)");
        ASSERT_NE(named, result.notRead.counts.end())
            << QString::fromStdWString(result.notRead.list()).toStdString();
        EXPECT_EQ(named->second, 1u);
        // Every name in the line is a kind, never a bare number.
        for (const auto& [name, n] : result.notRead.counts)
            EXPECT_NE(name.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << name;

        if (!ezdxfAvailable())
            continue;
        buildDimensionBlocks(drawing, nullptr);
        std::wstring error;
        const fs::path saved = dir.file("saved.dxf");
        ASSERT_TRUE(writeDxfDrawing(saved, drawing, &drawing.imageDefs, error));
        EXPECT_EQ(runPythonLines("-c 'import ezdxf,sys; ezdxf.readfile(sys.argv[1]); print(\"loaded\")' '" +
                                 saved.string() + "'"),
                  std::vector<std::string>{"loaded"});
    }
}

} // namespace
