/*
 * Checks the OBJECTS section of a DXF file by splitting the written text into code and value pairs
 * and comparing handles, references and whole records. Most tests go through objectsOf, which
 * gives a context its layouts, writes the objects to memory and returns the pairs for recordAt,
 * countPairs and objectHandles to search. The last test instead saves a whole drawing to disk and
 * has the ezdxf Python library read it back, so it is skipped where that library is absent.
 */
#include "dxf_writer.h"

#include "dxf_memory_output.h"
#include "dxf_write_blocks.h"
#include "dxf_written_pairs.h"
#include "ezdxf_runner.h"
#include "line.h"
#include "pooled_entity.h"
#include "raster_image.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The OBJECTS content written for a context, as pairs.
std::vector<WrittenPair> objectsOf(DxfWriteContext& context, DxfMemoryOutput& out)
{
    // The section is marked open by hand because writeDxfObjects returns false while another one
    // is open. Nothing closes it here, so the pairs end with the last object and not with ENDSEC.
    out.context.openSection = DxfSectionObjects;
    EXPECT_TRUE(writeDxfObjects(context));
    out.finish();
    return splitWrittenPairs(out.bytes());
}

// An empty layouts argument means the default ones, so this helper cannot be used to write a
// drawing with no layouts at all.
std::vector<WrittenPair> objectsOf(const DrawingData& drawing, ImageDefMap* images = nullptr,
                                   std::vector<DxfLayoutEntry> layouts = {})
{
    DxfMemoryOutput out;
    DxfWriteContext context(out.context, drawing, images);
    // Without layouts of its own the drawing gets those a save prepares.
    if (layouts.empty())
        dxfPrepareLayouts(context);
    else
        context.layouts = std::move(layouts);
    return objectsOf(context, out);
}

// Handles of the objects (5 after each 0), in order.
std::vector<std::string> objectHandles(const std::vector<WrittenPair>& pairs)
{
    std::vector<std::string> handles;
    // Writing i + 1 < size() keeps an empty list from wrapping the unsigned size. A code 0 pair
    // counts only when the handle follows it directly, so an object whose handle came later would
    // be missing from the result.
    for (std::size_t i = 0; i + 1 < pairs.size(); ++i)
        if (pairs[i].code == 0 && pairs[i + 1].code == 5)
            handles.push_back(pairs[i + 1].value);
    return handles;
}

// Runs of spaces count as one separator, so the handle list below can be spread over several
// literals as long as each but the last ends with a space.
std::vector<std::string> split(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The fixed objects in file order, with the one layout of a new drawing.
const std::string TemplateHandles =
    "C 13C 1CE 6B D 1A 6A 12D 17 19 E 10C 7E EF 202 5E 203 D3 22 ED EC EE 13B 12E 18 F "
    "10D 1BE 1BF 1C0 1C1 1C2 1C3 1C4 1C5 1C6 1C7 1C8 1C9 1CA 1CB 1CC 1CD 7F "
    "F5 F7 F6 F4 FB FF F8 FA 1E6 FE F0 F1 F2 F3 1E4 FD 1E5 F9 FC "
    "146 145 84 5F 63 1FD 1AE 1AF 1FB 1FA 1FF 1FE 1FC 200 "
    "207 204 20D 20B 173 162 "
    "21A 21E 21C 218 226 22E 220 224 234 22C 210 212 214 216 230 22A 232 222 228 "
    "208 205 20E 20C 20F 175 174 176 177 201 206 "
    "21B 21F 21D 219 227 22F 221 225 235 22D 211 213 215 217 231 22B 233 223 229";

TEST(DxfObjects, TemplateObjectsInOrder)
{
    DrawingData drawing;
    drawing.reset();
    const auto pairs = objectsOf(drawing);
    EXPECT_EQ(objectHandles(pairs), split(TemplateHandles));
    // Guards the expected list itself: dropping a handle from both the writer and the list would
    // still pass the comparison above.
    EXPECT_EQ(objectHandles(pairs).size(), 132u);
    // The same in every file.
    EXPECT_EQ(objectsOf(drawing), pairs);
}

TEST(DxfObjects, EveryReferenceInsideTheSectionResolves)
{
    DrawingData drawing;
    drawing.reset();
    const auto pairs = objectsOf(drawing);
    const auto handles = objectHandles(pairs);
    const std::set<std::string> defined(handles.begin(), handles.end());
    // Handles of the tables and blocks that the objects name.
    const std::set<std::string> outside = {"0", "10", "11", "14", "1F", "D2", "EA"};
    for (const WrittenPair& pair : pairs) {
        // These codes hold handles: 330 and 331 soft pointers, 340 hard pointers, 350 soft owners,
        // 360 hard owners. A reference under another code is not checked. The 0 among the outside
        // handles is the null handle, which points to nothing.
        if (pair.code != 330 && pair.code != 340 && pair.code != 350 && pair.code != 360 && pair.code != 331)
            continue;
        EXPECT_TRUE(defined.count(pair.value) || outside.count(pair.value)) << pair.code << " " << pair.value;
    }
}

TEST(DxfObjects, VisualStyleDictionaryNamesNineteenStyles)
{
    DrawingData drawing;
    drawing.reset();
    const auto pairs = objectsOf(drawing);
    // findPair gives the index of the handle pair, while a record starts at its code 0 pair one
    // place earlier, hence the minus one.
    const auto dictionary = recordAt(pairs, findPair(pairs, 5, "EF") - 1);
    int entries = 0;
    for (const WrittenPair& pair : dictionary) {
        if (pair.code != 350)
            continue;
        ++entries;
        // Following the handle shows that the entry leads to a visual style and not merely to some
        // object that exists.
        const auto style = recordAt(pairs, findPair(pairs, 5, pair.value) - 1);
        EXPECT_EQ(valueOf(style, 0), "VISUALSTYLE") << pair.value;
    }
    EXPECT_EQ(entries, 19);
}

TEST(DxfObjects, OneLayoutObjectPerLayout)
{
    DrawingData drawing;
    drawing.reset();
    std::vector<DxfLayoutEntry> layouts(3);
    layouts[0].layoutName = L"Layout1";
    layouts[0].layoutHandle = 0xD3;
    layouts[0].recordHandle = 0xD2;
    layouts[0].tabOrder = 1;
    layouts[1].layoutName = L"Layout2";
    layouts[1].layoutHandle = 0xD7;
    layouts[1].recordHandle = 0xD6;
    layouts[1].tabOrder = 2;
    layouts[2].layoutName = L"Detail";
    // Layout handles are compared as upper case hex text, 0x3FF as 3FF, while the image
    // definitions further down come out in lower case, 0x3a0 as 3a0. The comparisons are exact, so
    // the case matters.
    layouts[2].layoutHandle = 0x400;
    layouts[2].recordHandle = 0x3FF;
    layouts[2].tabOrder = 3;
    const auto pairs = objectsOf(drawing, nullptr, layouts);

    const auto dictionary = recordAt(pairs, findPair(pairs, 5, "1A") - 1);
    EXPECT_EQ(countPairs(dictionary, 3, "Detail"), 1);
    EXPECT_EQ(countPairs(dictionary, 350, "400"), 1);

    const auto layout = recordAt(pairs, findPair(pairs, 5, "400") - 1);
    EXPECT_EQ(valueOf(layout, 0), "LAYOUT");
    EXPECT_EQ(countPairs(layout, 1, "Detail"), 1);
    EXPECT_EQ(valueOf(layout, 71), "3");
    EXPECT_EQ(layout.back(), (WrittenPair{330, "3FF"}));
    // Three layouts were given; the fourth object belongs to the Model tab, which has no entry in
    // the list.
    EXPECT_EQ(countPairs(pairs, 0, "LAYOUT"), 4);
}

TEST(DxfObjects, ImageDefinitionsOfWrittenImagesOnly)
{
    DrawingData drawing;
    drawing.reset();
    ImageDefMap images;
    RasterImageDef& used = images[L"b.tif"];
    used.path = L"/data/b.tif";
    used.width = 300;
    used.height = 200;
    images[L"a.jpg"].path = L"/data/a.jpg"; // no image of it was written

    DxfMemoryOutput out;
    DxfWriteContext context(out.context, drawing, &images);
    dxfPrepareLayouts(context);
    // Two images of b.tif were written: one definition, a reactor each.
    context.savedImageDefs.push_back({L"b.tif", 0, 0x3a0, {{0x3a1, 0x3a4}, {0x3a2, 0x3a5}}});
    const auto pairs = objectsOf(context, out);
    EXPECT_EQ(countPairs(pairs, 0, "IMAGEDEF"), 1);
    const long at = findPair(pairs, 0, "IMAGEDEF");
    EXPECT_EQ(objectHandles(pairs), split(TemplateHandles + " 3a0 3a1 3a2"));
    // The saved entry supplies 3a0 as the definition's handle and two pairs of reactor and image
    // handles. The definition lists both reactors, 3a1 and 3a2, and each reactor names its image
    // twice, so 3a4 appears before and after the subclass marker. Codes 10 and 20 are the width
    // and height of the map entry.
    const std::vector<WrittenPair> expected = {
        {0, "IMAGEDEF"},          {5, "3a0"},        {102, "{ACAD_REACTORS"},
        {330, "3a1"},             {330, "3a2"},      {102, "}"},
        {100, "AcDbRasterImageDef"},
        {90, "0"},                {1, "/data/b.tif"}, {10, "300.0"},
        {20, "200.0"},       {11, "0.352778"},  {21, "0.352778"},
        {280, "1"},               {281, "5"},        {0, "IMAGEDEF_REACTOR"},
        {5, "3a1"},               {330, "3a4"},      {100, "AcDbRasterImageDefReactor"},
        {90, "2"},                {330, "3a4"},      {0, "IMAGEDEF_REACTOR"},
        {5, "3a2"},               {330, "3a5"},      {100, "AcDbRasterImageDefReactor"},
        {90, "2"},                {330, "3a5"},
    };
    // Comparing up to the end of the pairs also proves that nothing follows the last reactor.
    EXPECT_EQ(std::vector<WrittenPair>(pairs.begin() + at, pairs.end()), expected);
}

TEST(DxfObjects, NothingOutsideTheObjectsSection)
{
    DrawingData drawing;
    drawing.reset();
    DxfMemoryOutput out;
    DxfWriteContext context(out.context, drawing, nullptr);
    out.context.openSection = DxfSectionEntities;
    // A refused call must leave no bytes behind, or objects would end up inside the section that
    // is open.
    EXPECT_FALSE(writeDxfObjects(context));
    out.finish();
    EXPECT_TRUE(out.bytes().empty());
}

// Prints one line for each fact, which the test compares as a whole list. Audit errors add lines
// of their own, so a file that ezdxf complains about fails the comparison and shows the message.
const char* const ObjectsScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print(" ".join(doc.layout_names_in_taborder()))
print(" ".join(sorted(doc.rootdict.keys())))
print(len(doc.objects.query("VISUALSTYLE")), len(doc.objects.query("SCALE")), len(doc.objects.query("MATERIAL")))
for image in doc.modelspace().query("IMAGE"):
    print(image.image_def.dxf.filename, image.image_def.dxf.image_size)
for error in doc.audit().errors: print("AUDIT", error.message)
)PY";

TEST(DxfObjects, OtherReadersFindLayoutsDictionariesAndImages)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    DrawingData drawing;
    drawing.reset();
    for (int i = 0; i < 3; ++i)
        drawing.addLayout();
    auto image = makePooledEntity<GLTexture>();
    // The file name is the key into the image map; the path stored under that key is what the file
    // records, as the last expected line shows.
    image->fileName = L"site.jpg";
    image->width = 64;
    image->height = 32;
    image->setOutlineFromGeoreference();
    image->id = drawing.model.nextEntityId();
    AddEntity(drawing.model, image);
    ImageDefMap images;
    images[L"site.jpg"].path = L"/data/site.jpg";
    images[L"site.jpg"].width = 64;
    images[L"site.jpg"].height = 32;

    ScopedTempDir folder;
    const std::filesystem::path path = folder.file("objects.dxf");
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(path, drawing, &images, error));
    int exitCode = 0;
    const auto lines = runEzdxfScript(folder.path(), ObjectsScript, path, exitCode);
    // Stops here if the script failed, since its output would then say nothing about the layouts
    // or images.
    ASSERT_EQ(exitCode, 0);
    const std::vector<std::string> expected = {
        "Model Layout1 Layout2 Layout3",
        "ACAD_COLOR ACAD_GROUP ACAD_LAYOUT ACAD_MATERIAL ACAD_MLEADERSTYLE ACAD_MLINESTYLE ACAD_PLOTSETTINGS "
        "ACAD_PLOTSTYLENAME ACAD_SCALELIST ACAD_TABLESTYLE ACAD_VISUALSTYLE ACDB_RECOMPOSE_DATA "
        "AcDbVariableDictionary DWGPROPS",
        "19 17 3",
        "/data/site.jpg (64.0, 32.0, 0.0)",
    };
    EXPECT_EQ(lines, expected);
}

} // namespace
