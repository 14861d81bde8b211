#pragma once

#include "raster_image_def.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GLTexture;

// Shared machinery of the tiling readers: the tile layout, the texture
// names, one reused staging buffer per load and the upload policies.

// Decoded pictures above this many pixels are refused before anything is
// allocated.
constexpr std::uint64_t MaxRasterPixels = std::uint64_t(1) << 28;

// Sets width, height, tileSize and the layout of a grid of square tiles
// (ceil of width and height over the tile size) with the image at its top
// left; offsets 0. False, with the image unchanged, for a non-positive size
// or tile size or a grid too large to count.
bool setTileLayout(GLTexture& image, int width, int height, int tileSize);

// Image rows and columns that tile j covers: rows counted from the first
// stored row, clipped to the image.
struct TileSpan {
    int firstRow = 0;
    int firstColumn = 0;
    int rows = 0;
    int columns = 0;
};
TileSpan tileSpan(const GLTexture& image, int tile);

// How tiles are handed to GL; one row per reader of the upload table.
enum class TilePolicy {
    Colour,       // BMP, JPEG, TGA
    ColourTiff,   // TIFF through RGBA decoding
    BilevelTiled, // one-bit tiled TIFF and extension tiles
    BilevelStrip, // one-bit TIFF in strips
};

struct TileUpload {
    TilePolicy policy = TilePolicy::Colour;
    int components = 3; // bytes per texel: 1, 3 or 4
    bool fallback = false; // no automatic mipmaps, or output or paper-space view
    int quality = 2;       // RASTERRQ, for one-bit strips
};

// The fallback flag of the settings: gluBuild2DMipmaps instead of the
// reader's own levels.
bool mipmapFallback(const RasterSettings& settings);

// The GL limit on texture edges in the current context (0 without one).
int maxTextureSize();

// Fills tile `tile` of the staging buffer (tileSize^2 texels); false stops
// the load.
using TileFill = std::function<bool(int tile, unsigned char* staging)>;

// Makes sure the image has tileCount texture names (new ones when it has
// none or a set of another size), then per tile: binds its texture, fills the
// staging buffer, reports the progress and uploads by the policy. The staging
// buffer is reused: texels beyond the image keep what it held. False when no
// names could be made, the fill fails or memory runs out.
bool uploadTiles(GLTexture& image, const TileUpload& upload, const TileFill& fill);

// Decoded pixel rows of a colour picture: bottom row first, rowBytes apart,
// red-green-blue (and alpha with 4 components).
struct PixelRows {
    const unsigned char* data = nullptr;
    std::size_t rowBytes = 0;
    int width = 0;
    int height = 0;
    int components = 3;
};

// The colour readers' common end: refuses a tile size beyond the GL limit
// with a message, lays the image out in tiles, lowers its origin when the
// world file asks for it, takes the kind and uploads the rows tile by tile.
bool uploadPixelRows(GLTexture& image, const PixelRows& rows, int tileSize, const RasterSettings& settings,
                     bool lowerOrigin, int imageKind);

// Resizes a buffer, false instead of an exception when memory runs out.
bool tryResize(std::vector<unsigned char>& buffer, std::size_t size);
bool tryResize(std::vector<std::uint32_t>& buffer, std::size_t size);

// The world file of the image (unless force is set): its values go into the
// image and the settings' georeferenced flag is set when one was read.
// Returns whether the origin is to be lowered by the image height once the
// reader knows it.
bool applyWorldFile(GLTexture& image, const std::string& imagePath, const char* worldSuffix,
                    RasterSettings& settings, bool force);
// Lowers the origin from the top-left to the bottom-left corner.
void lowerOriginByHeight(GLTexture& image, bool lower);
