#pragma once

// A drawing of the test data opened and saved as the document does, for the
// tests that compare what a round trip writes.

#include "drawing_data.h"
#include "dwg_import.h"
#include "dxf_context.h"
#include "dxf_dimension_blocks.h"
#include "dxf_open.h"
#include "dxf_writer.h"
#include "linetype_table.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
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

    explicit OpenedDrawing(const std::filesystem::path& path)
    {
        LayoutSpace& layout = drawing.addLayout();
        if (isDwg(path))
            opened = readDwgDrawing(path, drawing, defaultDxfHost(), &layout, &drawing.imageDefs,
                                    &drawing.imageHandles)
                         .opened();
        else
            opened = readDxfDrawing(path, drawing, defaultDxfHost(), &layout, &drawing.imageDefs,
                                    &drawing.imageHandles)
                         .opened();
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
