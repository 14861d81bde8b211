#pragma once

// A printed page is drawn in bands of rows, one scene pass each, and the
// windows may repaint between two bands. What the scene pass must know of
// the band it draws.
struct PictureBand {
    // The page picture's rows below the band's framebuffer (GL rows, from
    // the bottom): the pass moves its viewport and scissor boxes down by as
    // much and keeps the whole picture's projection, so the bands join as
    // one picture would.
    int rowsBelow = 0;
    // The band's rows; 0 outside a band's pass.
    int rows = 0;
    // The last scene pass was an earlier band of the same page: the entities
    // are still built for paper (texts compiled, images read for output), so
    // the band draws them as they are instead of reading every image file
    // again. Any other pass clears it.
    bool entitiesOnPaper = false;
};

PictureBand& pictureBand();
