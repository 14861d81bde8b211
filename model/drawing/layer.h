#pragma once

#include "dim_style.h"
#include "lineweight_pixels.h"

#include <cstdint>
#include <map>
#include <string>

// One layer of a drawing, kept by id in the drawing's LayerMap.
struct Layer {
    int32_t id = 0;          // also the map key
    std::wstring name;       // compared exactly
    int32_t color = 0;       // packed RGB, red in the lowest byte
    std::wstring colorName;  // e.g. "White"
    int32_t colorIndex = 0;  // palette index, 7 for white
    bool shown = false;      // entities on the layer are drawn (the file's "off" is false)
    int32_t lineType = 0;    // index into the process-wide linetype table
    int32_t lineWidth = 0;   // pixels, what entities on the layer are drawn with
    // The lineweight the file gave, in hundredths of a millimetre (-3 default),
    // kept beside the pixel width so that a save writes it back unchanged.
    int32_t lineWeight = -3;
    bool flag = false;       // set on every layer the program creates
    // Entities on a frozen layer are not drawn, picked, snapped or counted in
    // the extents, whatever shown says.
    bool frozen = false;
    // Entities on a locked layer are drawn and snapped but left out of every
    // selection an edit works on.
    bool locked = false;
    bool frozenInNewViewports = false; // kept for the file
    // The bits of the file's layer flags beyond frozen, frozen in new
    // viewports and locked, written back as read.
    uint8_t otherFlags = 0;
    // Group 420 of the file, 0xRRGGBB; -1 when the layer has only its index.
    int32_t trueColor = -1;

    // The values every layer the program makes starts with: white,
    // Continuous, width 1, shown, thawed and unlocked. Layer "0" of a new drawing
    // and the layer dialog's "New layer" are made this way.
    static Layer makeDefault(int32_t id, std::wstring name);
};

using LayerMap = std::map<int32_t, Layer>;

// Whether entities on the layer are drawn: shown and not frozen.
inline bool layerDrawn(const Layer& layer)
{
    return layer.shown && !layer.frozen;
}

// Sets a layer's lineweight and the pixel width drawn for it together.
void setLayerLineweight(Layer& layer, int32_t lineWeight);

// Sets a layer's pixel width as a module gives it: the lineweight stays while
// it gives that width, else it becomes the lineweight of that width.
void setLayerLineWidth(Layer& layer, int32_t lineWidth);

// The linetype index of the layer with that id; -1 when there is none.
int32_t getLayerLineType(int32_t layerId, const LayerMap& layers);
