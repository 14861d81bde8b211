#pragma once

#include "dwg_objects.h"

#include "dim_style.h"

#include <vector>

// The variables a dimension overrides for itself: its ACAD extended data
// read by the DXF reader's own DSTYLE parser, references by the names of the
// text styles, linetypes and blocks of the file they lead to.
std::vector<DimStyleVariable> dwgDimStyleOverrides(const DwgDrawing& dwg, const DwgDimension& dimension);
