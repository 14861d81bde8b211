#pragma once

// A DWG drawing saved as a user saves it: the first Ctrl+S names the DXF
// file the drawing will be saved to, the second saves.
#include "../app_fixture.h"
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
