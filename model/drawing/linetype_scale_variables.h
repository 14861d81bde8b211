#pragma once

#include <string>

class DrawingData;

// LTSCALE, CELTSCALE and PSLTSCALE belong to each drawing, while the system
// variable table is process-wide: the table is brought up to date from the
// drawing before one of them is read, and a value set in the table is taken
// back into the drawing.

bool isLineTypeScaleVariable(const std::wstring& name);

// Puts the drawing's three values into the table.
void syncLineTypeScaleVariables(const DrawingData& drawing);

// Takes the table's value of the named variable into the drawing. A scale
// that is not a positive finite number is refused: false, the drawing and
// the table keep the drawing's value.
bool storeLineTypeScaleVariable(DrawingData& drawing, const std::wstring& name);
