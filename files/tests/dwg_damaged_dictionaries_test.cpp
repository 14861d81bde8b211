// A DWG file whose extension dictionaries, named-object dictionary or what
// they hold is damaged, or cut short: the open names what it loses, and the
// saved file holds no dictionary entry that points at an object it lacks.
// Read back by ezdxf.

#include "dwg/dwg_decode.h"
#include "dwg/dwg_file.h"
#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <QString>

#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

const fs::path kTestData = TARVEX_TESTDATA_DIR;

// Every dictionary entry, extension dictionary and XRECORD pointer that
// leads to no object ("dangling ..."), then layer "Tavolo 3"'s dictionary
// by its entry names.
const char* kCheckScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
db = doc.entitydb
for o in doc.objects:
    if o.dxftype() == 'DICTIONARY':
        for name, handle in o.items():
            if (db.get(handle) if isinstance(handle, str) else handle) is None:
                print('dangling entry', name)
    if o.dxftype() == 'XRECORD':
        for t in o.tags:
            if 320 <= t.code < 370 and t.value != '0' and db.get(t.value) is None:
                print('dangling pointer', t.code)
layer = doc.layers.get('Tavolo 3')
if layer.has_extension_dict:
    print('layer', sorted(name for name, _ in layer.get_extension_dict().dictionary.items()))
else:
    print('layer none')
)PY";

std::string fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DwgDamagedDictionaries : public EzdxfSaveTest {};

TEST_F(DwgDamagedDictionaries, WhatIsLostIsNamedAndNothingPointsAtIt)
{
    const fs::path source = kTestData / "libredwg/example_2000.dwg";
    if (!fs::exists(source))
        GTEST_SKIP() << "no test data";
    const std::string whole = fileBytes(source);
    DwgFile file;
    ASSERT_TRUE(file.open(std::vector<uint8_t>(whole.begin(), whole.end())));
    DwgDrawing dwg;
    ASSERT_TRUE(decodeDwgDrawing(file, dwg));
    // Layer "Tavolo 3", its extension dictionary and the XRECORD in it, and
    // a material of the root dictionary's.
    DwgHandle dictionary = 0, xrecord = 0, material = 0;
    for (const DwgObject& object : dwg.objects) {
        if (const DwgLayer* layer = object.as<DwgLayer>(); layer && layer->entry.name == L"Tavolo 3")
            dictionary = object.extensionDictionary;
        if (const DwgClass* cls = dwg.classOfType(object.fileType); cls && cls->dxfName == "MATERIAL" && !material)
            material = object.handle;
    }
    for (const DwgObject& object : dwg.objects)
        if (object.as<DwgXRecord>() && object.owner == dictionary && dictionary != 0)
            xrecord = object.handle;
    ASSERT_TRUE(dictionary && xrecord && material);
    // Of the named-object dictionary: a drawing variable and a dictionary
    // the save adds to its own, and its variable dictionary.
    const auto entry = [&](DwgHandle in, const std::wstring& name) -> DwgHandle {
        if (const DwgDictionary* listing = dwg.findAs<DwgDictionary>(in))
            for (const auto& [entryName, handle] : listing->entries)
                if (entryName == name)
                    return handle;
        return 0;
    };
    const DwgHandle variables = entry(dwg.namedObjects, L"AcDbVariableDictionary");
    const DwgHandle projectName = entry(variables, L"PROJECTNAME");
    const DwgHandle decomposition = entry(dwg.namedObjects, L"AcDsDecomposeData");
    ASSERT_TRUE(variables && projectName && decomposition);

    struct Row {
        const char* what;
        DwgHandle damaged;   // the object whose data is overwritten; 0: none
        double kept;         // the part of the file kept
        const char* named;   // what the open must name as not read
        const char* layer;   // what the script says of the layer's dictionary
    };
    const Row rows[] = {
        {"the file whole", 0, 1.0, nullptr, "layer ['ADSK_XREC_LAYER_RECONCILED']"},
        {"the layer's XRECORD", xrecord, 1.0, "XRECORD (damaged)", "layer []"},
        {"the layer's extension dictionary", dictionary, 1.0, "DICTIONARY (damaged)", "layer none"},
        {"a material", material, 1.0, "MATERIAL (damaged)", "layer ['ADSK_XREC_LAYER_RECONCILED']"},
        {"a variable of the file's own", projectName, 1.0, "DICTIONARYVAR (damaged)",
         "layer ['ADSK_XREC_LAYER_RECONCILED']"},
        {"the variable dictionary", variables, 1.0, "DICTIONARY (damaged)", "layer ['ADSK_XREC_LAYER_RECONCILED']"},
        {"a dictionary of the file's own", decomposition, 1.0, "DICTIONARY (damaged)",
         "layer ['ADSK_XREC_LAYER_RECONCILED']"},
        // The objects of the file's end, the dictionaries' among them.
        {"the file cut short", 0, 0.8, "objects", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::string bytes = whole.substr(0, static_cast<std::size_t>(whole.size() * row.kept));
        // Past its type and size, so that it still tells its kind.
        for (const DwgObjectEntry& entry : file.objects())
            if (entry.handle == row.damaged)
                for (std::size_t i = entry.offset + 8; i < entry.offset + entry.size; ++i)
                    bytes[i] = static_cast<char>(i * 131 + 7);
        const fs::path damaged = env.file("damaged.dwg");
        std::ofstream(damaged, std::ios::binary) << bytes;
        startSessionLineTypes();
        OpenedDrawing opened(damaged);
        ASSERT_TRUE(opened.opened);
        const std::string named = QString::fromStdWString(opened.named).toStdString();
        if (row.named) {
            EXPECT_NE(named.find(row.named), std::string::npos) << named;
        }
        const fs::path saved = env.file("saved.dxf");
        ASSERT_TRUE(opened.save(saved));
        int exitCode = 0;
        const std::vector<std::string> lines = runEzdxfScript(env.path(), kCheckScript, saved, exitCode);
        ASSERT_EQ(exitCode, 0) << testing::PrintToString(lines);
        ASSERT_FALSE(lines.empty());
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            ADD_FAILURE() << lines[i];
        if (row.layer) {
            EXPECT_EQ(lines.back(), row.layer);
        }
    }
}

} // namespace
