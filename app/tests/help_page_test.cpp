#include "app_fixture.h"
#include "help_page.h"
#include "main_frame.h"
#include "panes_command_window.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HelpPage, ListsCommandsAliasesOptionsRibbonAndKeys)
{
    const std::string page = helpPageHtml();
    // Each row: what the page must hold for a user looking something up.
    const char* expected[] = {
        "<code>OFFSET</code></td><td></td><td>Specify offset distance or [Through]: </td><td>Through</td>",
        "<code>AREASPLIT</code></td><td>ASPLIT</td>",
        "Select edge objects: &lt;select all&gt;", // prompt text is escaped
        "<code>Ctrl+Shift+F2</code></td><td>Page set-up of the active tab",
        "<code>F3</code></td><td>Object snap on or off",
        "<td>Home</td><td>Draw</td><td>Line</td>",
    };
    for (const char* row : expected)
        EXPECT_NE(page.find(row), std::string::npos) << row;
    EXPECT_EQ(page.find("&&"), std::string::npos);
}

// Catches what the desktop would be asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

TEST(HelpPage, F1OnTheCommandLineOpensTheShippedPageOrSaysItIsMissing)
{
    AppFixture run;
    ASSERT_TRUE(run.start());
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    QLineEdit* input = run.app->mainFrame()->commandDialog->inputLine();

    QFile::remove(helpPagePath());
    QTest::keyClick(input, Qt::Key_F1);
    EXPECT_TRUE(catcher.opened.isEmpty());
    ASSERT_FALSE(run.messages.isEmpty());
    EXPECT_TRUE(run.messages.back().contains(QStringLiteral("help page"))) << run.messages.back().toStdString();

    QDir().mkpath(QFileInfo(helpPagePath()).path());
    QFile page(helpPagePath());
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(QByteArray::fromStdString(helpPageHtml()));
    page.close();
    QTest::keyClick(input, Qt::Key_F1);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QFile::remove(helpPagePath());
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.front().toLocalFile(), helpPagePath());
}

} // namespace

#include "help_page_test.moc"
