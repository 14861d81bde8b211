#pragma once

// Process-wide flags that the view sets from itself at the start of every
// render and that entity drawing reads.
struct RenderFlags {
    // Point entities draw their marker circle (a model view, not printing).
    bool drawPointMarkers = true;
    // The view shows a layout whose paper space is active.
    bool paperSpaceRender = false;
    // Drawing on paper: device dots per paper millimetre, so line widths are
    // physical; 0 on screen and in image exports.
    double paperDotsPerMm = 0.0;
};

RenderFlags& renderFlags();
