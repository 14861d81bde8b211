/*
 * Builds dimension styles from fixed defaults and from numbered variables. fileDefaults gives
 * starting values for a metric or other drawing; takeFileVariables lays a list of variables over a
 * style through setVariables and keeps the list, which fileVariable searches later. A variable
 * that is absent leaves its field untouched, so defaults have to be in place before the variables
 * are applied.
 */
#include "dim_style.h"

#include <utility>

namespace {
constexpr int32_t ByLayer = 256;

// Converting a double outside the target's range is undefined in C++, so such a number gives 0, as
// does NaN. Within the range the fraction is cut off: 2.9 becomes 2.
int16_t asShort(double number)
{
    return number >= -32768.0 && number <= 32767.0 ? static_cast<int16_t>(number) : int16_t{0};
}

// The same guard for 32 bits: 3000000000 gives 0.
int32_t asInt(double number)
{
    return number >= -2147483648.0 && number <= 2147483647.0 ? static_cast<int32_t>(number) : 0;
}
} // namespace

DimStyle DimStyle::makeStandard(int32_t id)
{
    DimStyle style;
    style.id = id;
    style.name = L"Standard";
    style.extLineExtension = 1.25;
    style.extLineOffset = 0.625;
    style.arrowSize = 2.5;
    style.textColor = ByLayer;
    style.textHeight = 2.5;
    style.textGap = 0.625;
    style.arrowType = 0;
    return style;
}

// The id, the name and the fields not set here keep the values a new DimStyle starts with.
DimStyle DimStyle::fileDefaults(bool metricDrawing)
{
    DimStyle style;
    style.extLineExtension = metricDrawing ? 1.25 : 0.18;
    style.extLineOffset = metricDrawing ? 0.625 : 0.0625;
    style.arrowSize = metricDrawing ? 2.5 : 0.18;
    style.textColor = 0;
    style.textHeight = metricDrawing ? 2.5 : 0.18;
    style.textGap = metricDrawing ? 0.625 : 0.09;
    style.decimals = 4;
    style.zeroSuppression = 0;
    style.toleranceDecimals = 4;
    style.centreMark = metricDrawing ? 2.5 : 0.09;
    style.alternateFactor = 25.4;
    style.alternateDecimals = 2;
    return style;
}

void DimStyle::takeFileVariables(std::vector<DimStyleVariable> variables)
{
    // The list must be applied before it is moved from; the other order could read an emptied one.
    setVariables(variables);
    fileVariables = std::move(variables);
}

void DimStyle::setVariables(const std::vector<DimStyleVariable>& variables)
{
    // Entries apply in list order, so a code given twice leaves the later value in its field.
    for (const DimStyleVariable& v : variables) {
        const double n = v.number;
        switch (v.code) {
        case 6: arrowBlock1 = v.text; break;
        case 7: arrowBlock2 = v.text; break;
        case 40: overallScale = n; break;
        case 41: arrowSize = n; break;
        case 42: extLineOffset = n; break;
        case 44: extLineExtension = n; break;
        case 46: dimLineExtension = n; break;
        case 47: tolerancePlus = n; break;
        case 48: toleranceMinus = n; break;
        // Flags arrive as numbers too; anything but 0 switches them on.
        case 71: tolerance = n != 0.0; break;
        case 72: limits = n != 0.0; break;
        case 75: suppressExtLine1 = n != 0.0; break;
        case 76: suppressExtLine2 = n != 0.0; break;
        case 77: textVerticalPosition = asInt(n); break;
        case 78: zeroSuppression = asShort(n); break;
        case 140: textHeight = n; break;
        case 141: centreMark = n; break;
        case 143: alternateFactor = n; break;
        case 144: linearFactor = n; break;
        case 147: textGap = n; break;
        case 170: alternateUnits = n != 0.0; break;
        case 171: alternateDecimals = asShort(n); break;
        case 174: textInside = n != 0.0; break;
        case 176: dimLineColor = asInt(n); break;
        case 177: extLineColor = asInt(n); break;
        case 178: textColor = asInt(n); break;
        case 271: decimals = asShort(n); break;
        case 272: toleranceDecimals = asShort(n); break;
        case 278: decimalSeparator = decimalSeparatorOf(n); break;
        case 3: postfix = v.text; break;
        case 4: alternatePostfix = v.text; break;
        case 45: rounding = n; break;
        case 79: angularZeroSuppression = asShort(n); break;
        case 179: angularDecimals = asShort(n); break;
        case 275: angularUnits = asShort(n); break;
        case 276: fractionFormat = asShort(n); break;
        case 277: linearUnits = asShort(n); break;
        // Other codes change no field, but fileVariable still finds them once takeFileVariables
        // has kept the list.
        default: break;
        }
    }
}

wchar_t DimStyle::decimalSeparatorOf(double dimdsep)
{
    // The number is a character code: 44 gives a comma. Zero, negative numbers and those from
    // 65536 on fall back to the full stop.
    return dimdsep > 0.0 && dimdsep < 65536.0 ? static_cast<wchar_t>(dimdsep) : L'.';
}

// The pointer leads into fileVariables, so it must not be used after takeFileVariables has
// replaced the list. Null when the code is absent.
const DimStyleVariable* DimStyle::fileVariable(int code) const
{
    for (const DimStyleVariable& v : fileVariables)
        if (v.code == code)
            return &v;
    return nullptr;
}
