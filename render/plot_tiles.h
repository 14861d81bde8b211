#pragma once

#include <QImage>

#include <functional>
#include <string>

class COpenGLView;

// What a plot needs of the drawing view beyond its OpenGL side.
class PlotControl {
public:
    virtual ~PlotControl() = default;
    // Zooms the current viewport so that the window rectangle (pixels, y
    // down from the top) fills the window.
    virtual void zoomToPixelRect(int x0, int y0, int x1, int y1, int margin) = 0;
    // Marks the scene for regeneration and repaints.
    virtual void requestRegen() = 0;
    // Makes the view's context current again after other windows painted.
    virtual void makeContextCurrent() {}
};

// How far a plot has come in tiles; false stops it.
using PlotProgress = std::function<bool(int done, int total)>;

// The number of tiles across and down of a plot to a file.
inline constexpr int PlotTilesPerSide = 4;

// GL, with the view's context current. Renders the view again as n x n
// zoomed tiles of the window (width and height first cut to multiples of
// n) and joins them into one picture of n times the cut size; the
// viewport's shift, pan and zoom end exactly as before. The progress runs
// after each tile, with the window's own view back in place (drawn again
// there too unless the window paints from its scene cache); the picture is
// null when its memory can't be had or the progress stopped the plot.
QImage plotTiles(COpenGLView& view, PlotControl& control, int width, int height, int n,
                 const PlotProgress& progress = {});

// GL. Plots the view into an image file of the MIME type with 4 x 4 tiles,
// as an output job the user follows and can cancel (then the history says
// so and no file is written): a step per tile, then one for the picture's
// encoding, which runs on a worker thread while the windows paint. False,
// with an "Error: " message box naming the file and no file left, when
// there is no encoder for the type or the picture can't be made or written.
bool plotViewToFile(COpenGLView& view, PlotControl& control, int width, int height, const std::wstring& path,
                    const std::wstring& mimeType);
