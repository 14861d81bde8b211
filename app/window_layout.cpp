/*
 * Saves a main window's geometry and dock state under two settings keys and restores them,
 * geometry first. Restore after the docks and toolbars exist, since Qt matches them by object
 * name.
 */
#include "window_layout.h"

#include "settings_store.h"

#include <QByteArray>
#include <QMainWindow>

namespace {

constexpr const char* GeometryKey = "windowGeometry";
constexpr const char* PanesKey = "windowPanes";
// Bumped when the panes change, so an old layout is not forced on new panes.
constexpr int PanesVersion = 1;

// Base64 keeps the binary state, which can contain zero bytes, intact as text.
void writeBytes(const char* key, const QByteArray& bytes)
{
    settings::writeString(key, bytes.toBase64().toStdString());
}

QByteArray readBytes(const char* key)
{
    const auto text = settings::readString(key);
    return text ? QByteArray::fromBase64(QByteArray::fromStdString(*text)) : QByteArray();
}

} // namespace

void saveWindowLayout(const QMainWindow& window)
{
    writeBytes(GeometryKey, window.saveGeometry());
    writeBytes(PanesKey, window.saveState(PanesVersion));
}

void restoreWindowLayout(QMainWindow& window)
{
    const QByteArray geometry = readBytes(GeometryKey);
    if (!geometry.isEmpty())
        window.restoreGeometry(geometry);
    // A state saved under another PanesVersion is refused by restoreState, leaving the panes
    // unchanged.
    const QByteArray panes = readBytes(PanesKey);
    if (!panes.isEmpty())
        window.restoreState(panes, PanesVersion);
}
