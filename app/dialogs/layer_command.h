#pragma once

#include "linetype_table.h"

#include <vector>

class CExtRibbonComboBox;
class DrawingData;
class GlyphTable;
class QWidget;
struct EntitySpace;

// What the layer command needs of the frame: the active drawing (null when
// none), its current layout's space, the text context, the linetypes and the
// ribbon's layer box.
struct LayerCommandContext {
    DrawingData* drawing = nullptr;
    EntitySpace* currentLayout = nullptr;
    const GlyphTable* glyphs = nullptr;
    float greyLevel = 1.0f;
    const std::vector<LineType>* lineTypes = nullptr;
    CExtRibbonComboBox* layerCombo = nullptr;
};

// Runs "Layers"; after OK writes the rows back and refills the layer box.
// True when it ended with OK. Cancel changes nothing.
bool runLayerDialog(const LayerCommandContext& context, QWidget* parent = nullptr);
