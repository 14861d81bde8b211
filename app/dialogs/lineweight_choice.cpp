/*
 * Converts lineweights to the text a list shows and typed text back to a lineweight. The parser
 * compares with the names lineweightText produces, so shown and accepted names stay the same. The
 * list and the parser take the same flag, which decides whether ByLayer and ByBlock count.
 */
#include "lineweight_choice.h"

#include "lineweight_pixels.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int ByLayer = -1;
constexpr int ByBlock = -2;
constexpr int Default = -3;

} // namespace

std::span<const int> standardLineweights()
{
    return StandardLineweights;
}

QString lineweightText(int lineweight)
{
    switch (lineweight) {
    case ByLayer: return QStringLiteral("ByLayer");
    case ByBlock: return QStringLiteral("ByBlock");
    case Default: return QStringLiteral("Default");
    default: return QString::number(lineweight / 100.0, 'f', 2);
    }
}

QStringList lineweightChoices(bool withByLayerAndByBlock)
{
    QStringList choices;
    if (withByLayerAndByBlock)
        choices << lineweightText(ByLayer) << lineweightText(ByBlock);
    choices << lineweightText(Default);
    for (const int w : StandardLineweights)
        choices << lineweightText(w);
    return choices;
}

std::optional<int> parseLineweight(const QString& text, bool withByLayerAndByBlock)
{
    const QString t = text.trimmed();
    if (t.compare(lineweightText(Default), Qt::CaseInsensitive) == 0)
        return Default;
    if (withByLayerAndByBlock && t.compare(lineweightText(ByLayer), Qt::CaseInsensitive) == 0)
        return ByLayer;
    if (withByLayerAndByBlock && t.compare(lineweightText(ByBlock), Qt::CaseInsensitive) == 0)
        return ByBlock;
    QString number = t;
    // "0.18 mm" becomes "0.18 " here, which is why the number is trimmed again before it is read.
    number.remove(QStringLiteral("mm"), Qt::CaseInsensitive);
    bool ok = false;
    const double mm = number.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(mm) || mm < 0.0)
        return std::nullopt;
    const double hundredths = mm * 100.0;
    int best = StandardLineweights.front();
    for (const int w : StandardLineweights) {
        // The strict comparison keeps the earlier entry on a tie. A width beyond the table takes
        // its largest entry: 5 mm is 500 and gives 211.
        if (std::fabs(w - hundredths) < std::fabs(best - hundredths))
            best = w;
    }
    return best;
}
