/*
 * Passes the three linetype scale values between a drawing and the system variable table. A
 * drawing's values go out in one step, while a value set in the table comes back one name at a
 * time.
 */
#include "linetype_scale_variables.h"

#include "drawing_data.h"
#include "system_variables.h"

#include <cmath>

bool isLineTypeScaleVariable(const std::wstring& name)
{
    return name == L"LTSCALE" || name == L"CELTSCALE" || name == L"PSLTSCALE";
}

void syncLineTypeScaleVariables(const DrawingData& drawing)
{
    const DrawingFileVariables& v = drawing.fileVariables;
    SetSysVarReal(L"LTSCALE", v.ltScale);
    SetSysVarReal(L"CELTSCALE", v.celtScale);
    SetSysVarInt(L"PSLTSCALE", v.psltScale);
}

bool storeLineTypeScaleVariable(DrawingData& drawing, const std::wstring& name)
{
    DrawingFileVariables& v = drawing.fileVariables;
    const SysVar value = GetSysVar(name);
    if (value.notFound)
        return false;
    if (name == L"PSLTSCALE") {
        v.psltScale = value.intValue;
        return true;
    }
    if (name != L"LTSCALE" && name != L"CELTSCALE")
        return false;
    double& scale = name == L"LTSCALE" ? v.ltScale : v.celtScale;
    // The negated comparison also refuses NaN. The table already holds the refused value, so the
    // sync is needed to put the drawing's own back.
    if (!(value.realValue > 0.0) || !std::isfinite(value.realValue)) {
        syncLineTypeScaleVariables(drawing);
        return false;
    }
    scale = value.realValue;
    return true;
}
