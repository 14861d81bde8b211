// Module toolbars, dock bars, external references and the progress display.
#include "api_support.h"
#include "text_buffers.h"
#include "ui_thread.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QColor>

namespace {

// Compared with the host's toolbarCount before a toolbar is built, so once eleven exist further
// requests are dropped silently.
constexpr int MaxToolbars = 11;
constexpr int MaxDockbars = 11;
// 800 * 1024 bytes. The size is checked before the file is decoded, and a file of exactly this
// size is still read.
constexpr qint64 MaxBitmapFileBytes = 819200;
constexpr int Cell = 16;

// The program's own picture for button index, as a module has no resources
// of its own here: a framed square whose colour tells the buttons apart.
QImage defaultButtonImage(int index)
{
    QImage image(Cell, Cell, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Steps of 47 degrees keep neighbouring buttons well apart in colour: index 1 gives hue 47,
    // index 8 gives 376 % 360 = 16.
    const QColor fill = QColor::fromHsv((index * 47) % 360, 120, 230);
    for (int y = 1; y < Cell - 1; ++y) {
        for (int x = 1; x < Cell - 1; ++x) {
            // The outermost pixels, 0 and 15, stay transparent; the frame runs along 1 and 14.
            const bool frame = x == 1 || y == 1 || x == Cell - 2 || y == Cell - 2;
            image.setPixelColor(x, y, frame ? QColor(40, 40, 40) : fill);
        }
    }
    return image;
}

// The picture's 16 x 16 cells, left to right along its rows.
std::vector<QImage> cellsOf(const QImage& strip)
{
    std::vector<QImage> cells;
    // Only whole cells are taken: a strip 40 wide and 16 high gives two, and its last 8 columns
    // are dropped. A null image has size zero and gives none.
    for (int y = 0; y + Cell <= strip.height(); y += Cell) {
        for (int x = 0; x + Cell <= strip.width(); x += Cell)
            cells.push_back(strip.copy(x, y, Cell, Cell));
    }
    return cells;
}

// Pairs each button with the registered command of the same id, keeping the order of the buttons;
// a button whose id matches no command is left out. Touches the host's counters and context, so
// callers bring it to the UI thread.
void addToolbar(const QString& name, const std::vector<QImage>& cells, const TvToolbarButton* buttons, int count)
{
    ExtensionHost* host = currentExtensionHost();
    if (!host || host->toolbarCount >= MaxToolbars)
        return;
    std::vector<ModuleToolbarEntry> entries;
    for (int i = 0; buttons && i < count; ++i) {
        const TvToolbarButton& button = buttons[i];
        for (const ExtCommandEntry& command : host->extensionCommands) {
            if (command.commandId != static_cast<uint32_t>(button.idCommand))
                continue;
            ModuleToolbarEntry entry;
            entry.commandId = command.commandId;
            // An index below zero or past the last cell takes the drawn default picture. With no
            // bitmap the cell list is empty, so the default serves every button.
            const bool inStrip = button.iBitmap >= 0 && static_cast<std::size_t>(button.iBitmap) < cells.size();
            entry.image = inStrip ? cells[static_cast<std::size_t>(button.iBitmap)] : defaultButtonImage(button.iBitmap);
            entry.tooltip = QString::fromStdWString(command.description);
            entries.push_back(std::move(entry));
        }
    }
    // A toolbar without one button of a command would be an empty tab.
    if (entries.empty())
        return;
    host->context().addToolbar(name, entries);
    // Counted only after the toolbar was handed over, so a request without a usable button takes
    // nothing from the limit.
    ++host->toolbarCount;
}

} // namespace

void CreateExtensionToolbar(unsigned int, TvModule, const wchar_t* name, TvToolbarButton* buttons, int count)
{
    const QString title = QString::fromStdWString(textOf(name));
    // The lambda refers to locals and to the caller's button array, so it relies on onUiThread not
    // returning while the work could still run.
    onUiThread([&] { addToolbar(title, {}, buttons, count); });
}

void CreateExtensionToolbar(const wchar_t* bitmapFile, const wchar_t* name, TvToolbarButton* buttons, int count)
{
    const QString path = QString::fromStdWString(textOf(bitmapFile));
    const QString title = QString::fromStdWString(textOf(name));
    onUiThread([&] {
        QImage strip;
        const QFileInfo info(path);
        // A missing, oversized or unreadable file leaves the strip null. The toolbar is still
        // made, with default pictures.
        if (info.isFile() && info.size() <= MaxBitmapFileBytes)
            strip = QImageReader(path).read();
        addToolbar(title, cellsOf(strip), buttons, count);
    });
}

void CreateExtensionDockbar(unsigned int, TvModule, const wchar_t*, void*)
{
    onUiThread([&] {
        ExtensionHost* host = currentExtensionHost();
        if (host && host->dockbarCount < MaxDockbars)
            ++host->dockbarCount;
    });
}

void LoadXREF(const wchar_t*, wchar_t* result)
{
    copyToBuffer(result, TvXrefResultSize, std::wstring());
}

void ShowProgressBar(const wchar_t* text)
{
    const QString shown = QString::fromStdWString(textOf(text));
    onUiThread([&] {
        if (ExtensionHost* host = currentExtensionHost())
            host->context().showProgress(shown);
    });
}

void SetProgressBarPos(int position)
{
    onUiThread([&] {
        if (ExtensionHost* host = currentExtensionHost())
            host->context().setProgressPos(position);
    });
}

void ShowStatusBar()
{
    onUiThread([&] {
        if (ExtensionHost* host = currentExtensionHost())
            host->context().hideProgress();
    });
}
