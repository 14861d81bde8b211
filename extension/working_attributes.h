#pragma once

#include <cstdint>

// The layer and attributes the add functions give to the entities modules
// add; setWorkingLayer sets them. Process-wide, all 0 at start; UI thread.
struct WorkingAttributes {
    int32_t layerId = 0;
    int32_t color = 0;          // packed RGB
    int32_t colorSetting = 0;   // 256 ByLayer
    bool layerShown = false;
    int32_t lineWeight = 0;
    int32_t lineWeightSetting = 0; // -1 ByLayer
    int32_t lineType = 0;
    int32_t lineTypeSetting = 0;   // 0 ByLayer
};

WorkingAttributes& workingAttributes();
