#pragma once

#include "carried_records.h"
#include "dwg_objects.h"
#include "layout_plot_settings.h"

// A DWG file's page set-ups in the form a DXF open keeps a DXF file's.

// A LAYOUT's page set-up, limits and other layout values, with other
// applications' data of the record (the printer it names ...) and its
// handle. One whose values did not read whole gives the program's.
LayoutPlotSettings dwgLayoutPlotSettings(const DwgDrawing& dwg, const DwgObject& record, const DwgLayout& layout);

// A named page set-up (PLOTSETTINGS) as a DXF open keeps the record.
CarriedObject dwgCarriedPlotSettings(const DwgDrawing& dwg, const DwgObject& object, const DwgPlotSettings& plot);
