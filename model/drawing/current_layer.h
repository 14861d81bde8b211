#pragma once

#include <cstdint>
#include <string>

class DrawingData;

// The layer new entities go on. The drawing holds it by id; CLAYER names it
// and the ribbon's layer box shows it, so every way of changing it goes
// through here.

// The id of the layer with this name: an exact match first, else the first
// in ascending id order that matches ignoring case (layer names in drawing
// files are not case-sensitive); -1 when there is none.
int32_t layerIdNamed(const DrawingData& drawing, const std::wstring& name);

// The name of the drawing's current layer; empty when its id names no layer.
std::wstring currentLayerName(const DrawingData& drawing);

// Makes the layer current, sets CLAYER to its name and has the frame show
// it. False, with nothing changed, when the drawing has no such layer.
bool makeLayerCurrent(DrawingData& drawing, int32_t layerId);
bool makeLayerCurrent(DrawingData& drawing, const std::wstring& name);

// CLAYER as the drawing has it: the variable is process-wide, the current
// layer belongs to each drawing, so the variable is brought up to date
// before it is read.
void syncCurrentLayerVariable(const DrawingData& drawing);

// The message for a layer name the drawing does not have.
std::wstring unknownLayerMessage(const std::wstring& name);
