/*
 * Builds the application menu and keeps the recent documents list behind it in the settings store.
 * Command entries carry their id and emit commandTriggered, while recent entries emit recentChosen
 * with their path; the menu itself runs nothing. The recent submenu is filled again from the store
 * whenever the menu is about to show.
 */
#include "application_menu.h"

#include "ribbon_elements.h"
#include "ribbon_icons.h"
#include "settings_store.h"

#include <QDir>
#include <QFileInfo>
#include <QWidgetAction>
#include <QLabel>

namespace {

std::string recentKey(int n)
{
    return "Recent File List/File" + std::to_string(n);
}

} // namespace

QStringList recentDocuments()
{
    QStringList paths;
    for (int n = 1; n <= ApplicationMenu::RecentCount; ++n) {
        // Slots run from File1, the newest. Missing or empty ones are skipped, so the list has no
        // gaps.
        const std::optional<std::string> path = settings::readString(recentKey(n));
        if (path && !path->empty())
            paths.append(QString::fromStdString(*path));
    }
    return paths;
}

void addRecentDocument(const QString& path)
{
    if (path.isEmpty())
        return;
    // Entries are compared as text, so a relative path must be made absolute first to match its
    // stored form.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList paths = recentDocuments();
    // Reopening B with A, B, C stored gives B, A, C. Each slot is then rewritten: those past the
    // end of the list become empty, and a path beyond RecentCount drops out.
    paths.removeAll(absolute);
    paths.prepend(absolute);
    for (int n = 1; n <= ApplicationMenu::RecentCount; ++n)
        settings::writeString(recentKey(n), n <= paths.size() ? paths[n - 1].toStdString() : std::string());
}

ApplicationMenu::ApplicationMenu(QWidget* parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("applicationMenu"));
    addCommand(this, RibbonIds::FileNew, QStringLiteral("&New"));
    addCommand(this, RibbonIds::FileOpen, QStringLiteral("&Open"));
    addCommand(this, RibbonIds::FileSave, QStringLiteral("&Save"));
    addCommand(this, RibbonIds::FileSaveAs, QStringLiteral("Save &As"));
    addSeparator();

    printMenu_ = addMenu(ribbonIcon(RibbonIds::FilePrint, ink()), QStringLiteral("&Print"));
    auto* label = new QWidgetAction(printMenu_);
    auto* caption = new QLabel(QStringLiteral("Preview and print the document"));
    caption->setContentsMargins(6, 3, 6, 3);
    // The action takes ownership of the caption, which was created without a parent.
    label->setDefaultWidget(caption);
    printMenu_->addAction(label);
    const std::pair<int, const char*> printItems[] = {{RibbonIds::FilePrint, "&Print"},
                                                      {RibbonIds::FilePrintDirect, "&Quick Print"},
                                                      {RibbonIds::FilePrintPreview, "Print Pre&view"}};
    for (const auto& [id, text] : printItems) {
        QAction* action = addCommand(printMenu_, id, QString::fromLatin1(text));
        // The descriptions are always shown.
        const CommandStrings strings = commandStrings(id);
        if (!strings.description.empty())
            action->setToolTip(QString::fromStdWString(strings.description));
    }

    recentMenu_ = addMenu(recentDocumentsIcon(ink()), QStringLiteral("Recent Documents"));
    recentMenu_->setMinimumWidth(300);
    connect(this, &QMenu::aboutToShow, this, &ApplicationMenu::refreshRecent);
    // Sets the submenu's entries and enabled state before the menu is first shown.
    refreshRecent();

    addSeparator();
    addCommand(this, RibbonIds::AppExit, QStringLiteral("E&xit"));
}

QAction* ApplicationMenu::addCommand(QMenu* menu, int id, const QString& text)
{
    QAction* action = menu->addAction(ribbonIcon(id, ink()), text);
    // commandAction finds the entry again by this id.
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { emit commandTriggered(id); });
    return action;
}

QColor ApplicationMenu::ink() const
{
    // The menu is drawn in the window's colours, not the ribbon's dark ones.
    return palette().color(QPalette::Text);
}

QAction* ApplicationMenu::commandAction(int id) const
{
    for (const QMenu* menu : {static_cast<const QMenu*>(this), static_cast<const QMenu*>(printMenu_)})
        for (QAction* action : menu->actions())
            if (!action->menu() && action->data().toInt() == id && action->data().isValid())
                return action;
    return nullptr;
}

void ApplicationMenu::refreshRecent()
{
    // Also deletes the old actions the menu owns, and their connections with them.
    recentMenu_->clear();
    int n = 0;
    for (const QString& path : recentDocuments()) {
        ++n;
        QAction* action =
            recentMenu_->addAction(QStringLiteral("&%1 %2").arg(n).arg(QDir::toNativeSeparators(path)));
        // The path is captured by value because the list it comes from is gone when the user
        // clicks.
        connect(action, &QAction::triggered, this, [this, path] { emit recentChosen(path); });
    }
    recentMenu_->setEnabled(n > 0);
}
