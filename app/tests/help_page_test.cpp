#include "app_fixture.h"
#include "command_table.h"
#include "help_page.h"
#include "main_frame.h"
#include "panes_command_window.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HelpPage, ListsCommandsAliasesOptionsRibbonAndKeys)
{
    const std::string page = helpPageHtml();
    // Each row: what the page must hold for a user looking something up.
    const char* expected[] = {
        "<code>OFFSET</code></td><td></td><td>Draws a copy of an object at a distance</td><td>Specify offset "
        "distance or [Through]: </td><td>Through</td>",
        "<code>LAYER</code></td><td></td><td>Opens the Layers dialog</td><td>(none: it acts at once)</td>",
        "<code>POINTSIZE</code></td><td></td><td>Sets the size of point markers in pixels</td><td>(asks for its value",
        "<code>AREASPLIT</code></td><td>ASPLIT</td>",
        "Select edge objects: &lt;select all&gt;", // prompt text is escaped
        "<code>Ctrl+Shift+F2</code></td><td>Page set-up of the active tab",
        "<code>F3</code></td><td>Object snap on or off",
        "<td>Home</td><td>Draw</td><td>Line</td>",
    };
    for (const char* row : expected)
        EXPECT_NE(page.find(row), std::string::npos) << row;
    EXPECT_EQ(page.find("&&"), std::string::npos);
    // Every command listed says what it does and what it asks first.
    for (const BuiltinCommand& command : builtinCommands()) {
        const std::string name = QString::fromWCharArray(command.name).toStdString();
        const std::string alias = command.alias ? QString::fromWCharArray(command.alias).toStdString() : "";
        const std::string head = "<code>" + name + "</code></td><td>" + alias + "</td><td>";
        const auto at = page.find(head);
        ASSERT_NE(at, std::string::npos) << name;
        const auto cells = at + head.size();
        EXPECT_NE(page.compare(cells, 5, "</td>"), 0) << name << " has no description";
        const auto prompt = page.find("</td><td>", cells) + 9;
        EXPECT_NE(page.compare(prompt, 5, "</td>"), 0) << name << " has no first prompt";
    }
}

// F1 shows the page in the program's own window: no browser is asked, and
// no file has to be found.
TEST(HelpPage, F1OnTheCommandLineShowsThePageInTheProgramsOwnWindow)
{
    AppFixture run;
    ASSERT_TRUE(run.start());
    QFile::remove(helpPagePath());
    QLineEdit* input = run.app->mainFrame()->commandDialog->inputLine();
    QTest::keyClick(input, Qt::Key_F1);
    QTextBrowser* shown = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* browser = qobject_cast<QTextBrowser*>(window); browser && browser->isVisible())
            shown = browser;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("Tarvex Help"));
    EXPECT_TRUE(shown->toPlainText().contains(QStringLiteral("OFFSET")));
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('\n').toStdString();
    shown->close();
}

// The help window (F1, see above) closes as other windows do, and its table
// headers are dark text on a light cell in the program's dark look too.
TEST(HelpPage, ClosesWithEscOrCtrlWAndItsHeadersAreReadable)
{
    AppFixture run;
    ASSERT_TRUE(run.start());
    const auto shownHelp = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* browser = qobject_cast<QTextBrowser*>(window); browser && browser->isVisible())
                return browser;
        return static_cast<QTextBrowser*>(nullptr);
    };
    struct Case {
        const char* name;
        QKeyCombination keys;
    };
    for (const Case& c : {Case{"Esc", QKeyCombination(Qt::Key_Escape)},
                          Case{"Ctrl+W", QKeyCombination(Qt::ControlModifier, Qt::Key_W)}}) {
        SCOPED_TRACE(c.name);
        openHelpPage();
        QTextBrowser* help = shownHelp();
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(help));

        // The pixels of the first header cell's word: some dark (the letters)
        // on light (the cell).
        QTextCursor header = help->document()->find(QStringLiteral("What it does"));
        ASSERT_FALSE(header.isNull());
        const QRect word = help->cursorRect(header).adjusted(-60, 0, 0, 0);
        const QImage picture = help->viewport()->grab().toImage();
        int dark = 0;
        int light = 0;
        for (int y = word.top(); y <= word.bottom(); ++y)
            for (int x = word.left(); x <= word.right(); ++x) {
                if (!picture.valid(x, y))
                    continue;
                const int grey = qGray(picture.pixel(x, y));
                dark += grey < 90 ? 1 : 0;
                light += grey > 190 ? 1 : 0;
            }
        EXPECT_GT(dark, 20);
        EXPECT_GT(light, dark);

        QTest::keyClick(help, c.keys.key(), c.keys.keyboardModifiers());
        QApplication::processEvents();
        EXPECT_EQ(shownHelp(), nullptr);
    }
}

} // namespace

