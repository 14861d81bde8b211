#pragma once

#include "view_context.h"

class COpenGLView;
struct LayoutPlotSettings;

// The sheet a layout's plot settings give, turned as they turn it: its size
// and margins in millimetres across and up the sheet as shown, and the
// millimetres of one paper-space unit (25.4 on an inch layout).
struct LayoutPaper {
    double width = 0.0;
    double height = 0.0;
    double marginLeft = 0.0;
    double marginBottom = 0.0;
    double marginRight = 0.0;
    double marginTop = 0.0;
    double unitMm = 1.0;
};

// False when the settings name no sheet (a layout the program made, whose
// page is the tab's page set-up) or the margins leave no printable area.
bool layoutPaper(const LayoutPlotSettings& plot, LayoutPaper& paper);

// Millimetres of one paper-space unit of the view: its layout's sheet unit,
// else 1.
double paperUnitMm(const COpenGLView& view);

// The whole sheet of a layout view in paper-space units: the printable
// area from (0, 0) with the margins split evenly about it. Empty without
// paper metrics.
DrawingRect sheetRect(const COpenGLView& view);
