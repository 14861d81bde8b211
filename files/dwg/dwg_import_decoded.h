#pragma once

#include "dwg_import.h"
#include "dwg_objects.h"
#include "raster_image_def.h"

#include <string>
#include <vector>

class DrawingData;
class DxfHost;

// The three ways a DWG file comes into a drawing.
enum class DwgImportMode {
    Drawing,    // opening the file as the document
    Block,      // its model space becomes one new block definition
    BlocksOnly, // only its named block definitions
};

struct DwgImportRequest {
    DwgImportMode mode = DwgImportMode::Drawing;
    std::wstring blockName;                   // Block mode
    std::vector<std::wstring>* names = nullptr; // BlocksOnly mode: names added are appended
    // Drawing mode: the first layout, for paper space (none: not read), and
    // where the image definitions go (none: not kept).
    LayoutSpace* layout = nullptr;
    ImageDefMap* imageDefs = nullptr;
    ImageHandleMap* imageHandles = nullptr;
};

// Whether a file of the version is taken, from its version and whether it
// decoded: Ok, or the status whose message refuses it.
DwgReadStatus dwgVersionStatus(DwgVersion version, bool decoded);

// The import steps over a file decoded in full: dimension styles and layers
// merged, image definitions and block definitions added, then (but in
// BlocksOnly mode) the visible model-space entities converted into model
// space or the new block, and in Drawing mode with a layout the paper space.
// Returns the kinds of the entities that were not converted, with counts;
// in Drawing mode what a save would drop goes into notKeptOnSave, if given.
SkippedKinds importDecodedDwg(const DwgDrawing& dwg, DrawingData& drawing, DxfHost& host,
                              const DwgImportRequest& request, SkippedKinds* notKeptOnSave = nullptr);
