/*
 * Copies a table pattern into a hatch and draws the cell that names it. The pattern's lines are
 * scaled and turned once, while being copied, so later code finds them in drawing coordinates. The
 * cell item keeps a name, angle and scale of its own, and setting them touches no hatch.
 */
#include "hatch_pattern_item.h"

#include "hatch.h"
#include "hatch_pattern.h"

#include <QPainter>
#include <QString>

#include <cmath>
#include <cwctype>

namespace {

constexpr double DegToRad = 3.14159265358979323846 / 180.0;

bool isSolidName(const std::wstring& name)
{
    static const wchar_t solid[] = L"SOLID";
    // The length test keeps the loop's index in range: "Solid" matches, "SOLID2" does not.
    if (name.size() != 5)
        return false;
    for (int i = 0; i < 5; ++i)
        if (std::towupper(name[i]) != static_cast<wint_t>(solid[i]))
            return false;
    return true;
}

} // namespace

void applyHatchPattern(mmHatch& hatch, const HatchPattern& pattern, double angle, double scale)
{
    hatch.pattern = pattern;
    hatch.style = 0;
    if (isSolidName(hatch.pattern.name)) {
        hatch.solid = true;
        return;
    }
    hatch.solid = false;
    hatch.pattern.angle = angle;
    hatch.pattern.scale = scale;
    const double a = angle * DegToRad;
    const double ca = std::cos(a);
    const double sa = std::sin(a);
    for (PatternLine& line : hatch.pattern.lines) {
        const double ox = line.origin.x * scale;
        const double oy = line.origin.y * scale;
        line.origin.x = ox * ca - oy * sa;
        line.origin.y = ox * sa + oy * ca;
        line.angle += angle;
        const double b = line.angle * DegToRad;
        const double dx = line.offsetX * scale;
        const double dy = line.offsetY * scale;
        // The offset is relative to the line's direction, so it turns by the line's full angle.
        // Offset (0, 3) at scale 2, with line and hatch angles of 45, gives b = 90 and (-6, 0).
        line.offsetX = dx * std::cos(b) - dy * std::sin(b);
        line.offsetY = dx * std::sin(b) + dy * std::cos(b);
        for (double& dash : line.dashes)
            dash *= scale;
    }
}

void HatchPatternItem::setPattern(const std::wstring& name, double angle, double scale)
{
    patternName = name;
    patternAngle = angle;
    patternScale = scale;
}

void HatchPatternItem::drawItem(QPainter& painter, const GridRect& valueRect, bool)
{
    const QRect rect(valueRect.left + 4, valueRect.top, valueRect.right - valueRect.left - 4,
                     valueRect.bottom - valueRect.top);
    const QString text = painter.fontMetrics().elidedText(QString::fromStdWString(patternName), Qt::ElideRight,
                                                          rect.width());
    painter.drawText(rect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
}
