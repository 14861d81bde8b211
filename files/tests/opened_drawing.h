#pragma once

// A drawing of the test data opened and saved as the document does, for the
// tests that compare what a round trip writes.

#include "drawing_data.h"
#include "dwg_import.h"
#include "dxf_context.h"
#include "dxf_dimension_blocks.h"
#include "dxf_open.h"
#include "dxf_writer.h"
#include "ezdxf_runner.h"
#include "linetype_table.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

inline bool isDwg(const std::filesystem::path& path)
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

// DXF and DWG files with a first layout for paper space and the image
// definitions.
struct OpenedDrawing {
    DrawingData drawing;
    bool opened = false;
    std::wstring named; // what the open names as not read or not kept on save
    std::wstring notKept; // what the open names as not kept on save: the save question's list
    std::wstring notDrawn; // what the open names as kept on save but not drawn

    explicit OpenedDrawing(const std::filesystem::path& path)
    {
        LayoutSpace& layout = drawing.addLayout();
        const auto take = [this](const auto& result) {
            opened = result.opened();
            named = result.notRead.list() + L"; " + result.notKeptOnSave.list();
            notKept = result.notKeptOnSave.list();
            notDrawn = notDrawnNotice(result.notRead);
        };
        if (isDwg(path))
            take(readDwgDrawing(path, drawing, defaultDxfHost(), &layout, &drawing.imageDefs, &drawing.imageHandles));
        else
            take(readDxfDrawing(path, drawing, defaultDxfHost(), &layout, &drawing.imageDefs, &drawing.imageHandles));
    }

    // Saves as the document saves: the dimension blocks first.
    bool save(const std::filesystem::path& path)
    {
        buildDimensionBlocks(drawing, nullptr);
        std::wstring error;
        return writeDxfDrawing(path, drawing, &drawing.imageDefs, error);
    }
};

// Every DXF and DWG file under root up to 20 MB, sorted.
inline std::vector<std::filesystem::path> roundTripDrawings(const std::filesystem::path& root)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        std::error_code error;
        if ((extension == ".dxf" || extension == ".dwg") &&
            std::filesystem::file_size(entry.path(), error) <= 20u * 1024u * 1024u)
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The linetype list as a session starts: the three fixed entries.
inline void startSessionLineTypes()
{
    masterLineTypes() = {{L"ByLayer", L"", {}, 0.0}, {L"ByBlock", L"", {}, 0.0}, {L"Continuous", L"", {}, 0.0}};
    publishLineTypes();
}

// A test of files saved and read back by ezdxf, in a folder of its own,
// with the linetype list put back afterwards; skipped without ezdxf.
class EzdxfSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ezdxfAvailable())
            GTEST_SKIP() << "ezdxf is not installed";
    }
    ScopedTempDir env;
    SavedLineTypes lineTypes;

    // The drawing makeScript writes, opened as a fresh session opens it and
    // saved: what the open named (UTF-8) and what readScript prints of the
    // saved file; under ASSERT_NO_FATAL_FAILURE.
    struct OpenedAndSaved {
        std::string named;
        std::vector<std::string> read;
    };
    void openedAndSaved(const std::string& makeScript, const char* readScript, OpenedAndSaved& out)
    {
        const std::filesystem::path made = std::filesystem::path(env.path()) / "made.dxf";
        ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(env.path(), makeScript, made));
        startSessionLineTypes();
        OpenedDrawing opened(made);
        ASSERT_TRUE(opened.opened);
        out.named = QString::fromStdWString(opened.named).toStdString();
        const std::filesystem::path saved = std::filesystem::path(env.path()) / "saved.dxf";
        ASSERT_TRUE(opened.save(saved));
        int exitCode = 0;
        out.read = runEzdxfScript(env.path(), readScript, saved, exitCode);
        ASSERT_EQ(exitCode, 0) << testing::PrintToString(out.read);
    }

    // What readScript prints of the drawing makeScript writes, as made and
    // once opened and saved; under ASSERT_NO_FATAL_FAILURE.
    struct MadeAndSaved {
        std::vector<std::string> made;
        std::vector<std::string> saved;
        std::wstring notDrawn; // what the open named as kept but not drawn
    };
    void madeAndSaved(const char* makeScript, const char* readScript, MadeAndSaved& out)
    {
        const std::filesystem::path made = std::filesystem::path(env.path()) / "made.dxf";
        ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(env.path(), makeScript, made));
        int exitCode = 0;
        out.made = runEzdxfScript(env.path(), readScript, made, exitCode);
        ASSERT_EQ(exitCode, 0) << testing::PrintToString(out.made);
        OpenedDrawing opened(made);
        ASSERT_TRUE(opened.opened);
        out.notDrawn = opened.notDrawn;
        const std::filesystem::path saved = std::filesystem::path(env.path()) / "saved.dxf";
        ASSERT_TRUE(opened.save(saved));
        out.saved = runEzdxfScript(env.path(), readScript, saved, exitCode);
        ASSERT_EQ(exitCode, 0) << testing::PrintToString(out.saved);
    }
};

// The id of the model-space entity the file gave the handle; -1 when none.
inline std::int32_t modelEntityWithFileHandle(const DrawingData& drawing, std::uint32_t handle)
{
    for (const auto& [place, handles] : drawing.carried.fileObjects.entityHandles)
        if (place.first == &drawing.model && place.second == CarriedRecords::kSpaceItself)
            for (const auto& [id, fileHandle] : handles)
                if (fileHandle == handle)
                    return id;
    return -1;
}

// The file's bytes as text.
inline std::string savedText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A user's save of a save: the drawing opened with the linetypes a session
// starts with and saved to once, that opened and saved to twice. Run it
// under ASSERT_NO_FATAL_FAILURE.
inline void saveTwice(const std::filesystem::path& path, const std::filesystem::path& once,
                      const std::filesystem::path& twice)
{
    startSessionLineTypes();
    OpenedDrawing first(path);
    ASSERT_TRUE(first.opened) << path;
    ASSERT_TRUE(first.save(once)) << path;
    startSessionLineTypes();
    OpenedDrawing second(once);
    ASSERT_TRUE(second.opened) << path;
    ASSERT_TRUE(second.save(twice)) << path;
}

// Opens each drawing under root that compareWith gives a file for (the DXF
// its save is held against; empty passes it over) with the linetypes a
// session starts with, saves it into folder as Ctrl+S does and lists
// "compared-with <TAB> saved <TAB> label" in list. Returns how many were
// saved; a failed save is a test failure. withNamed adds a fourth column,
// what the open named as not read or not kept on save.
inline int saveEachDrawing(const std::filesystem::path& root, const std::filesystem::path& folder, std::ostream& list,
                           const std::function<std::filesystem::path(const std::filesystem::path&)>& compareWith,
                           bool withNamed = false)
{
    int saved = 0;
    for (const std::filesystem::path& path : roundTripDrawings(root)) {
        const std::filesystem::path original = compareWith(path);
        if (original.empty())
            continue;
        startSessionLineTypes();
        OpenedDrawing opened(path);
        if (!opened.opened)
            continue;
        const std::filesystem::path output = folder / ("out" + std::to_string(saved) + ".dxf");
        if (!opened.save(output)) {
            ADD_FAILURE() << "not saved: " << path;
            continue;
        }
        list << original.string() << "\t" << output.string() << "\t"
             << std::filesystem::relative(path, root).string();
        if (withNamed)
            list << "\t" << QString::fromStdWString(opened.named).toStdString();
        list << "\n";
        ++saved;
    }
    return saved;
}
