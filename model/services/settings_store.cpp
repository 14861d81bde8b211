#include "settings_store.h"

#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace settings {

namespace {

// Every value the program keeps, in the one spelling it is stored under.
constexpr std::array<std::string_view, 11> knownKeys = {
    "recoverFile", "PointSize", "CursYCorr", "bkgColor", "autoSaveInterval", "showLTypeMsg",
    "RASTERNUMC", "RASTERRQ", "dynInput", "dispLineWeight", "dispGridLines",
};

bool equalNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

QString canonicalKey(const std::string& key)
{
    for (std::string_view known : knownKeys) {
        if (equalNoCase(known, key))
            return QString::fromLatin1(known.data(), qsizetype(known.size()));
    }
    return QString::fromStdString(key);
}

// The file is located on every call rather than through QSettings' user
// scope, which caches the folder for the life of the process.
QString settingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tarvex/Tarvex.ini");
}

// Top-level keys of an INI file land in its [General] group.
QVariant readValue(const std::string& key)
{
    QSettings store(settingsFile(), QSettings::IniFormat);
    return store.value(canonicalKey(key));
}

bool writeValue(const std::string& key, const QVariant& value)
{
    QSettings store(settingsFile(), QSettings::IniFormat);
    store.setValue(canonicalKey(key), value);
    store.sync();
    return store.status() == QSettings::NoError;
}

} // namespace

bool contains(const std::string& key)
{
    QSettings store(settingsFile(), QSettings::IniFormat);
    return store.contains(canonicalKey(key));
}

std::optional<int> readInt(const std::string& key)
{
    const QVariant value = readValue(key);
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    const int number = value.toString().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

std::optional<double> readDouble(const std::string& key)
{
    const QVariant value = readValue(key);
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    const double number = value.toString().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

std::optional<std::string> readString(const std::string& key)
{
    const QVariant value = readValue(key);
    if (!value.isValid())
        return std::nullopt;
    // An unquoted text with commas comes back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(',')).toStdString();
    return value.toString().toStdString();
}

bool writeInt(const std::string& key, int value)
{
    return writeValue(key, value);
}

bool writeDouble(const std::string& key, double value)
{
    return writeValue(key, value);
}

bool writeString(const std::string& key, const std::string& value)
{
    return writeValue(key, QString::fromStdString(value));
}

} // namespace settings
