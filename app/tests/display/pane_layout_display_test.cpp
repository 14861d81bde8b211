// The panes' check boxes follow the panes, and the panes come back as the
// user left them.
#include "../app_fixture.h"
#include "main_frame.h"
#include "panes.h"
#include "ribbon.h"
#include "wait_for.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QDir>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Returns null, without touching the tabs, if the ribbon has no such box. Otherwise it clicks the
// View tab, since a box on a page behind another can't be clicked.
QCheckBox* blockExplorerBox(CMainFrame* frame)
{
    QCheckBox* box = frame->ribbonBar->checkBoxes(32785).value(0);
    if (!box)
        return nullptr;
    QTabBar* tabs = frame->ribbonBar->categories()->tabBar();
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QStringLiteral("View"))
            QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(i).center());
    return box;
}

void closeWithItsX(CCustomPane* pane)
{
    // Qt gives a dock widget's own close button this object name. Clicking it takes the user's
    // path, where calling close() on the pane would bypass the button.
    auto* close = pane->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton"));
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->isVisible());
    QTest::mouseClick(close, Qt::LeftButton, Qt::NoModifier, close->rect().center());
    QCoreApplication::processEvents();
}

// The path depends on the run passed in, which lets the test read the file of one run and write
// that of another.
QString settingsFile(const AppFixture& run)
{
    return QString::fromStdString(run.xdg.configHome()) + QStringLiteral("/Tarvex/Tarvex.ini");
}

} // namespace

TEST(PaneLayoutOnScreen, CheckBoxFollowsTheCloseButtonAndHiddenPaneStaysHiddenNextRun)
{
    // Declared outside the block so that the settings outlive the first run, whose fixture is
    // destroyed before the next one is created.
    QByteArray saved;
    {
        AppFixture run;
        ASSERT_TRUE(run.start());
        CMainFrame* frame = run.app->mainFrame();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        CCustomPane* pane = frame->blockExplorerPane;
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(pane->isVisible());
        QCheckBox* box = blockExplorerBox(frame);
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(waitFor([&] { return box->isVisible(); }));
        EXPECT_TRUE(box->isChecked());

        closeWithItsX(pane);
        EXPECT_TRUE(pane->isHidden());
        EXPECT_FALSE(box->isChecked());

        // The first click on the box shows the pane again.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
        ASSERT_TRUE(waitFor([&] { return pane->isVisible(); }));
        EXPECT_TRUE(box->isChecked());

        closeWithItsX(pane);
        ASSERT_TRUE(pane->isHidden());
        // The frame is closed before the file is read, so that the settings include what is stored
        // on closing.
        frame->close();
        QFile file(settingsFile(run));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        saved = file.readAll();
    }

    AppFixture next;
    // Opening a file for writing doesn't create its folder, and the program hasn't started yet in
    // this run.
    QDir().mkpath(QString::fromStdString(next.xdg.configHome()) + QStringLiteral("/Tarvex"));
    QFile file(settingsFile(next));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(saved);
    // Closing flushes the bytes to disk before start() can read them.
    file.close();
    ASSERT_TRUE(next.start());
    CMainFrame* frame = next.app->mainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    EXPECT_TRUE(frame->blockExplorerPane->isHidden());
    EXPECT_FALSE(frame->blockExplorerPaneVisible);
    // A pane that was left open must still show, so hiding every pane would not pass.
    EXPECT_TRUE(frame->propertiesPane->isVisible());
    QCheckBox* box = blockExplorerBox(frame);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());
}
