#pragma once

// What an image's drawing-file record gave that the image itself does not
// hold. The pixel vectors are worked out again from the turn and the pixel
// sizes on a save, and that changes their last digits: while the image keeps
// the turn and sizes it was read with, they are written back as read.
struct RasterFileValues {
    bool vectorsHeld = false;
    double u[3] = {0.0, 0.0, 0.0}; // one pixel along a row
    double v[3] = {0.0, 0.0, 0.0}; // one pixel up a column
    // The image's turn and pixel sizes when the vectors were read.
    double rotation = 0.0;
    double pixelSizeX = 0.0;
    double pixelSizeY = 0.0;
    int displayFlags = 7; // show, show unaligned, use the clip
    int clipMode = -1;    // inside (0) or outside (1); -1 when the file gave none

    bool vectorsFit(double imageRotation, double imagePixelSizeX, double imagePixelSizeY) const
    {
        return vectorsHeld && rotation == imageRotation && pixelSizeX == imagePixelSizeX &&
               pixelSizeY == imagePixelSizeY;
    }
};
