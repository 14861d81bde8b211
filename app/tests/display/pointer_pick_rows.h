#pragma once
// Rows of clicks and selection windows made with the real mouse on a shown
// drawing, each checked and then dropped with Escape.
#include "mouse_on_screen.h"
#include "running_program.h"
#include "shown_drawing.h"

#include <gtest/gtest.h>

struct PointerPickRow {
    const char* name;
    double x0, y0; // the first click
    bool window;   // a second click closes a window there
    double x1, y1;
    bool selected;
};

// The row's click, or its two clicks of a window; run it under
// ASSERT_NO_FATAL_FAILURE.
inline void clickPickRow(MouseOnScreen& mouse, CMyView* view, const PointerPickRow& row)
{
    ASSERT_TRUE(mouse.click(mouse.pixelOf(row.x0, row.y0)));
    if (row.window) {
        ASSERT_TRUE(view->selectionWindowOpen) << "the first click picked something";
        ASSERT_TRUE(mouse.click(mouse.pixelOf(row.x1, row.y1)));
        EXPECT_FALSE(view->selectionWindowOpen);
    }
}

// Escape, as a user presses it between rows, until nothing is selected and
// no window is open; run it under ASSERT_NO_FATAL_FAILURE.
inline void dropPick(const ShownDrawing& shown, EntitySpace* space)
{
    pressKey(shown.frame, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return space->selection.empty() && !shown.view->selectionWindowOpen; }));
}
