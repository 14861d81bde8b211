/*
 * Decides metric or inches: a given measurement settles it alone, so "0" gives false even beside
 * insUnits "4"; without one, insUnits counts, and a code not listed gives false.
 */
#include "dxf_drawing_units.h"

#include "dxf_pairs.h"

bool dxfMetricUnits(const std::string* measurement, const std::string* insUnits)
{
    if (measurement)
        return dxfParseInt(*measurement) == 1;
    if (!insUnits)
        return false;
    switch (dxfParseInt(*insUnits)) {
    case 4:  // millimetres
    case 5:  // centimetres
    case 6:  // metres
    case 7:  // kilometres
    case 12: // nanometres
    case 13: // micrometres
    case 14: // decimetres
    case 15: // decametres
    case 16: // hectometres
    case 17: // gigametres
        return true;
    default:
        return false;
    }
}
