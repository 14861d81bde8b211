#pragma once

#include <string>

// Whether a DXF file's HEADER values (null: left out) make a metric
// drawing: $MEASUREMENT 1; without $MEASUREMENT, $INSUNITS of a metric
// length unit (millimetres up to kilometres, nanometres up to gigametres).
// A file that states neither is in inches, as the format's defaults are.
bool dxfMetricUnits(const std::string* measurement, const std::string* insUnits);
