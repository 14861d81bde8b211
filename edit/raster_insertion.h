#pragma once

#include "view_services.h"

#include <string>

class CMyView;
class GLTexture;

// Inserts one image file of the raster queue into the view's space: a new
// image with the current settings and the space's next id, placed by its
// world file when it has one (a closed five-vertex outline), otherwise left
// without vertices. It becomes the temporary entity. No undo step, no
// redraw. An image that cannot be read is reported on the command line,
// naming the file, and adds nothing: the result is then null, as it is
// without a frame or drawing.
GLTexture* insertRasterFile(CMyView& view, const std::wstring& path);

// The view's raster-insertion service: the queue timer's ticks reach
// insertRasterFile through it.
class QueuedRasterInsertion : public RasterInsertion {
public:
    void insertRasterFile(CMyView& view, const std::wstring& path) override;
};

// Installs the one service instance for every view.
void installRasterInsertion();
