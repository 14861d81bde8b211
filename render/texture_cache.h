#pragma once

// How a tiled scene cache covers a client area: square power-of-two tiles,
// strictly smaller than the GL maximum texture size and no larger than the
// client area, in columns x rows.
struct TileLayout {
    int tile = 0;
    int columns = 0;
    int rows = 0;
};

TileLayout tiledCacheLayout(int width, int height, int maxTextureSize);
