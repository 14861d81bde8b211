#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

// The standard lineweights in hundredths of a millimetre, 0 to 211.
std::span<const int> standardLineweights();

// The text a lineweight shows: "ByLayer", "ByBlock", "Default" for -1, -2,
// -3, else millimetres with two decimals ("0.18").
QString lineweightText(int lineweight);

// The choices of a lineweight list: "Default" (and "ByLayer", "ByBlock"
// where an entity chooses), then every standard lineweight.
QStringList lineweightChoices(bool withByLayerAndByBlock);

// A typed or chosen lineweight: one of the names above (any case), or
// millimetres, which take the nearest standard lineweight (the smaller on a
// tie). Nothing for other text, a negative or an unreadable number.
std::optional<int> parseLineweight(const QString& text, bool withByLayerAndByBlock);
