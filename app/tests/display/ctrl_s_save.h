#pragma once

// Saving the way a user does: Ctrl+S pressed in the main window.

#include "../app_fixture.h"
#include "first_view.h"
#include "document.h"
#include "main_frame.h"
#include "running_program.h"
#include "wait_for.h"

#include <QTest>

#include <gtest/gtest.h>

// Presses Ctrl+S in the main window until the document is saved or the
// program shows a message instead (the fixture's boxes collect them).
inline void saveWithCtrlS(AppFixture& run, CMainFrame* frame, QWidget* viewWidget, CTarvexDoc* document)
{
    const qsizetype messages = run.messages.size();
    const bool done = waitFor(
        [&] {
            if (!document->isModified() || run.messages.size() > messages)
                return true;
            frame->activateWindow();
            if (QTest::qWaitForWindowActive(frame, 1000)) {
                viewWidget->setFocus(Qt::OtherFocusReason);
                pressKey(frame, Qt::Key_S, Qt::ControlModifier);
                QTest::qWait(100);
            }
            return false;
        },
        30000);
    EXPECT_TRUE(done) << "neither saved nor a message";
}

// The user's edit before a save: a point typed at (20, 20).
inline void typePoint(CMainFrame* frame, const FirstView& first)
{
    for (const char* text : {"POINT", "20,20"})
        enterLine(frame, first.widget, QString::fromLatin1(text));
}

// typePoint, then Ctrl+S; run it under ASSERT_NO_FATAL_FAILURE.
inline void typePointAndSaveWithCtrlS(AppFixture& run, CMainFrame* frame, const FirstView& first)
{
    typePoint(frame, first);
    CTarvexDoc* document = first.child->document();
    ASSERT_TRUE(waitFor([&] { return document->isModified(); }));
    saveWithCtrlS(run, frame, first.widget, document);
    ASSERT_FALSE(document->isModified());
}
