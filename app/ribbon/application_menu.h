#pragma once

#include <QColor>
#include <QMenu>
#include <QString>
#include <QStringList>

// The application button's menu: New, Open, Save, Save As, Print with its
// three ways, the recent documents, Options and Exit. It only reports what
// was chosen.
class ApplicationMenu : public QMenu {
    Q_OBJECT
public:
    static constexpr int RecentCount = 4;

    explicit ApplicationMenu(QWidget* parent = nullptr);

    QMenu* printMenu() const { return printMenu_; }
    QMenu* recentMenu() const { return recentMenu_; }
    // The action of a command id; null when the menu has none.
    QAction* commandAction(int id) const;
    // Lists the stored recent documents again.
    void refreshRecent();

signals:
    void commandTriggered(int id);
    void recentChosen(const QString& path);

private:
    QAction* addCommand(QMenu* menu, int id, const QString& text);
    // The colour of the pictures' lines.
    QColor ink() const;

    QMenu* printMenu_;
    QMenu* recentMenu_;
};

// The recent documents, newest first, at most four; kept in the settings.
QStringList recentDocuments();
// Puts the path first (once); the oldest beyond four goes.
void addRecentDocument(const QString& path);
