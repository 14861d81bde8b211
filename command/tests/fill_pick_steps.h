#pragma once
// Steps of the tests that take filled areas with the pointer: a click, a
// selection window, and hatches built of square edge loops.
#include "command_session.h"
#include "hatch.h"
#include "line.h"
#include "pooled_entity.h"

#include <memory>

inline void clickAt(CommandSession& s, double x, double y)
{
    s.pointAt(x, y);
    s.view.onLButtonDown();
    s.view.onLButtonUp();
}

// A selection window from one drawing point to the other, through the view's
// window code (a press inside a fill would pick it instead of opening one).
inline void selectionWindow(CommandSession& s, double x0, double y0, double x1, double y1)
{
    s.pointAt(x0, y0);
    s.view.selectionWindowClick();
    s.pointAt(x1, y1);
    s.view.stretchRubberRect(x1, y1);
    s.view.selectionWindowClick();
}

// Adds to the hatch a loop of four line edges round the square (x0, y0)-(x1, y1).
inline void addSquareEdgeLoop(mmHatch& h, double x0, double y0, double x1, double y1)
{
    const double corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    h.addEdgeLoop();
    const int loop = static_cast<int>(h.loops.size()) - 1;
    for (int i = 0; i < 4; ++i) {
        auto edge = makePooledEntity<mmLine>();
        edge->addPoint(mmPoint(corners[i][0], corners[i][1], 0));
        edge->addPoint(mmPoint(corners[(i + 1) % 4][0], corners[(i + 1) % 4][1], 0));
        edge->updateExtent();
        h.addLoopEdge(edge, loop);
    }
}
