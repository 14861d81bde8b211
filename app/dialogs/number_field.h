#pragma once

#include <QString>

#include <optional>

class QWidget;

// Numbers typed into dialog fields, read without the user's locale: the
// leading number counts ("3x" is 3, "3,5" is 3); text with no leading number
// gives no value.
std::optional<double> leadingReal(const QString& text);
std::optional<int> leadingInteger(const QString& text);

// The text shown when a field holds no number; names the field by its label.
QString notANumberMessage(const QString& fieldLabel);
