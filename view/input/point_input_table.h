#pragma once

#include "point.h"

#include <string>

class CMyView;

// Where a click in a point step lands: the pick point in view coordinates
// and the offset that makes it a drawing point.
struct ClickPoint {
    mmPoint view; // P
    double offX = 0.0;
    double offY = 0.0;
    double scale = 1.0; // pixels per unit of the space clicked in

    double worldX() const { return view.x + offX; }
    double worldY() const { return view.y + offY; }
};

// What the command line receives after the view applied a click: nothing,
// or a text submitted as picked input.
struct ClickSubmission {
    bool submit = false;
    std::wstring text;
};

// The submitted forms: a point "%.4f,%.4f,%.4f", a value "%.4f", the accept
// text " " and the empty text.
ClickSubmission pointSubmission(double x, double y, double z);
ClickSubmission valueSubmission(double value);
ClickSubmission acceptSubmission();
ClickSubmission emptySubmission();

// Applies the click to the running command's state by its state id and step
// (the temporary entity, the parameter block, the view's fields) and returns
// what goes to the command line. Steps that take no click return nothing.
ClickSubmission applyPointClick(CMyView& view, const ClickPoint& click);
