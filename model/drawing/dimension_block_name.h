#pragma once

#include <string>

class DrawingData;

// The name of a new dimension block: "*D" followed by the drawing's dimension
// block counter, which then advances. Numbers whose name a block of model
// space or of a layout already holds (ignoring case) are passed over, so the
// name is free in every block map of the drawing.
std::wstring nextDimensionBlockName(DrawingData& drawing);
