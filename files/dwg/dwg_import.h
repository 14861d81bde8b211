#pragma once

#include "import_skips.h"
#include "raster_image_def.h"

#include <filesystem>
#include <string>
#include <vector>

class DrawingData;
class DxfHost;
struct LayoutSpace;

// Why a DWG file was not taken, or Ok.
enum class DwgReadStatus {
    Ok,
    CannotOpen,         // missing, not a regular file, or unreadable
    UnsupportedVersion, // older than R13, or R2013 and newer
    VersionR2007,
    VersionR2010,
    Corrupt,            // an R13 to R2004 file that does not decode
};

// How a DWG import went. On any failure the drawing is left as it was.
struct DwgReadResult {
    DwgReadStatus status = DwgReadStatus::Ok;
    SkippedKinds notRead;       // kinds passed over while reading
    SkippedKinds notKeptOnSave; // read, but a save would drop them
    // Why a file was not taken, beside message() ("the file was not found",
    // "the file ends at byte 1200, before its page map"); may be empty.
    std::wstring reason;

    bool opened() const { return status == DwgReadStatus::Ok; }
    // The text to show the user; empty when all is well.
    std::wstring message() const;
};

// The text shown for a status; empty for Ok.
std::wstring dwgReadMessage(DwgReadStatus status);

// Reads a DWG drawing of release R13 to R2004 into the drawing: its
// linetypes added to the linetype list, its dimension styles and layers
// merged (a style of a name the drawing has takes the file's values; a layer
// of such a name stays as it is), its text styles added (one of a name the
// drawing has stays as it is), its block definitions added (anonymous ones
// keep their "*" name, numbered by their place in the block table; the
// spaces' and dimension blocks, names beginning with "$" and blocks with
// nothing convertible or carried are passed over; a name the drawing has
// already gets a unique one; references bind whatever the order), its
// model-space entities added to model space (model-space splines are held
// relative to the host's coordinate offset), and with a layout its
// paper space into that layout and the ones after it, as the DXF reader
// places a file's layouts. The image definitions go to imageDefs and
// imageHandles when they are given. The kinds the drawing does not build but
// carries go to drawing.carried (dwg_carry.h). notRead counts every entity
// neither taken nor carried.
DwgReadResult readDwgDrawing(const std::filesystem::path& path, DrawingData& drawing, DxfHost& host,
                             LayoutSpace* layout = nullptr, ImageDefMap* imageDefs = nullptr,
                             ImageHandleMap* imageHandles = nullptr);

// The model space of the file becomes one new block definition, base point
// (0, 0, 0), named blockName (made unique); it is added also when it stays
// empty and the host hears of it. The file's layers, new dimension styles
// and named blocks are added as opening adds them; styles the drawing has
// keep their values.
DwgReadResult importDwgAsBlock(const std::filesystem::path& path, const std::wstring& blockName,
                               DrawingData& drawing, DxfHost& host);

// Only the named block definitions of the file are added (with its layers
// and new styles, as importDwgAsBlock adds them); the names they were added
// under are appended to names, and when any was added the host reloads its
// block list.
DwgReadResult importDwgBlocks(const std::filesystem::path& path, std::vector<std::wstring>& names,
                              DrawingData& drawing, DxfHost& host);
