/*
 * Checks that drawings, their blocks and their images are found when folder or file names hold
 * non-ASCII characters or spaces. The two open-and-save tests share one helper, which takes entity
 * counts from the source file as the reference and compares each copy and each saved file with
 * them. They run it twice, first under the locale in force and then under the "C" locale. The
 * block and image tests run under "C" only.
 */
#include "block.h"
#include "dxf_import_blocks.h"
#include "dxf_open.h"
#include "opened_drawing.h"
#include "utf8_text.h"
#include "raster_readers.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Sets the C locale for its lifetime: where a locale-bound conversion of a
// name with "ü" fails.
class ScopedCLocale {
public:
    // setlocale may reuse the storage behind the pointer it returns, so the name is copied into
    // saved_ before the body switches to "C".
    ScopedCLocale() : saved_(std::setlocale(LC_ALL, nullptr)) { std::setlocale(LC_ALL, "C"); }
    ~ScopedCLocale() { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

// The folder is spelled twice because the path is built from UTF-8 while the folder a drawing
// keeps is a wide string.
struct NamedFolder {
    std::u8string folder;
    std::wstring wideFolder;
    std::u8string drawing; // without extension
};

const std::vector<NamedFolder>& namedFolders()
{
    static const std::vector<NamedFolder> folders = {
        {u8"Чертёж", L"Чертёж", u8"a"},
        {u8"Σχέδιο κάτοψης", L"Σχέδιο κάτοψης", u8"ü"},
        {u8"図面", L"図面", u8"平面図"},
        {u8"Café déjà vu", L"Café déjà vu", u8"plan à l'échelle"},
        {u8"with spaces", L"with spaces", u8"two words"},
    };
    return folders;
}

std::size_t entityCount(const DrawingData& drawing)
{
    return drawing.model.entities.size();
}

fs::path withExtension(const fs::path& folder, const std::u8string& name, const char* extension)
{
    // The cast holds for ASCII extensions, whose bytes are the same in UTF-8. A path built from
    // char8_t text is read as UTF-8 whatever the locale, so the test's own file names don't depend
    // on it.
    return folder / fs::path(name + std::u8string(reinterpret_cast<const char8_t*>(extension)));
}

// Opens a copy of source in each named folder, saves it there as DXF and
// opens the save again: the same entities every time, and the folder the
// drawing keeps for its images is the named one.
void openSaveReopen(const fs::path& source, const char* extension)
{
    ScopedTempDir dir;
    SavedLineTypes keepLineTypes;
    const OpenedDrawing reference(source);
    ASSERT_TRUE(reference.opened) << source;
    // With an empty reference the later comparisons would pass as 0 == 0.
    ASSERT_GT(entityCount(reference.drawing), 0u);
    for (const NamedFolder& named : namedFolders()) {
        const fs::path folder = fs::path(dir.path()) / fs::path(named.folder);
        fs::create_directories(folder);
        const fs::path copy = withExtension(folder, named.drawing, extension);
        // This overload fails if the target exists, so each row needs a folder of its own.
        fs::copy_file(source, copy);

        OpenedDrawing opened(copy);
        ASSERT_TRUE(opened.opened) << copy;
        EXPECT_EQ(entityCount(opened.drawing), entityCount(reference.drawing)) << copy;
        const std::wstring& kept = opened.drawing.fileFolder;
        // Compares only the tail, since the temporary part varies: for "図面" the last two
        // characters. A kept folder ending in a separator would not match.
        EXPECT_EQ(kept.substr(kept.size() - named.wideFolder.size()), named.wideFolder);

        // The new name leaves the copy untouched: "ü.dwg" is saved as "ü saved.dxf" beside it.
        const fs::path saved = withExtension(folder, named.drawing + u8" saved", ".dxf");
        ASSERT_TRUE(opened.save(saved)) << saved;
        const OpenedDrawing reopened(saved);
        ASSERT_TRUE(reopened.opened) << saved;
        EXPECT_EQ(entityCount(reopened.drawing), entityCount(reference.drawing)) << saved;
    }
}

} // namespace

TEST(UnicodePaths, DxfDrawingsOpenSaveAndReopenInFoldersOfAnyScript)
{
    const fs::path source = fs::path(TARVEX_TESTDATA_DIR) / "libredwg/2000/entities-2d.dxf";
    if (!fs::exists(source))
        GTEST_SKIP() << "test data not found";
    openSaveReopen(source, ".dxf");
    // Declared after the first run so that only the second is under "C". A failed ASSERT in the
    // helper ends just that run.
    ScopedCLocale cLocale;
    openSaveReopen(source, ".dxf");
}

TEST(UnicodePaths, DwgDrawingsOpenAndSaveAsDxfInFoldersOfAnyScript)
{
    const fs::path source = fs::path(TARVEX_TESTDATA_DIR) / "libredwg/2000/entities-2d.dwg";
    if (!fs::exists(source))
        GTEST_SKIP() << "test data not found";
    openSaveReopen(source, ".dwg");
    ScopedCLocale cLocale;
    openSaveReopen(source, ".dwg");
}

TEST(UnicodePaths, BlocksOfADrawingInANamedFolderAreBroughtIn)
{
    const fs::path source = fs::path(TARVEX_TESTDATA_DIR) / "libredwg/2000/entities-2d.dxf";
    if (!fs::exists(source))
        GTEST_SKIP() << "test data not found";
    ScopedTempDir dir;
    SavedLineTypes keepLineTypes;
    ScopedCLocale cLocale;
    const fs::path folder = fs::path(dir.path()) / fs::path(u8"Чертёж");
    fs::create_directories(folder);
    const fs::path copy = folder / fs::path(u8"ü.dxf");
    fs::copy_file(source, copy);

    DrawingData drawing;
    EXPECT_TRUE(importDxfAsBlock(copy, L"ü", drawing, defaultDxfHost()).opened());
    // Must stop the test on failure, as the next line dereferences the result.
    ASSERT_TRUE(findBlockByName(drawing.model.blocks, L"ü"));
    EXPECT_FALSE(findBlockByName(drawing.model.blocks, L"ü")->entities.empty());
}

TEST(UnicodePaths, AnImageBesideADrawingInANamedFolderIsFound)
{
    ScopedTempDir dir;
    ScopedCLocale cLocale;
    const fs::path folder = fs::path(dir.path()) / fs::path(u8"Σχέδιο") / fs::path(u8"εικόνες");
    fs::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // lookup.
    std::ofstream(folder / fs::path(u8"φωτο.png")) << "not read here";
    const std::wstring drawingFolder = drawingFolderOf(fs::path(dir.path()) / fs::path(u8"Σχέδιο/σχέδιο.dxf"));

    const std::wstring found = resolveImagePath(L"εικόνες\\φωτο.png", drawingFolder);
    // Compared as paths, not as strings, so the kind of separator in the result doesn't decide.
    EXPECT_EQ(pathFromWide(found), folder / fs::path(u8"φωτο.png"));
    // Not there: the path as the drawing gives it, slashed.
    EXPECT_EQ(resolveImagePath(L"άλλο\\x.png", drawingFolder), L"άλλο/x.png");
}
