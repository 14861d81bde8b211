#pragma once

#include "object.h"
#include "raster_file_values.h"
#include "raster_image_def.h"

#include <memory>
#include <string>
#include <vector>

// Row order and drawing style of an image's tiles.
enum RasterImageKind : int {
    RasterKindBottomUp = 0,    // colour, first tile row is the bottom image row (BMP, TGA)
    RasterKindTopDown = 1,     // first tile row is the top image row (TIFF)
    RasterKindJpeg = 2,        // colour from JPEG, bottom row first
    RasterKindModuleBits = 3,  // one-bit tiles from an extension module, top row first
};

// One-bit tile buffers of an extension image: tileSize x tileSize bits per
// tile, rows of tileSize bits, most significant bit first; a set bit is ink.
using BilevelTileBuffers = std::vector<std::vector<unsigned char>>;

// A raster image placed by its georeference (bottom-left origin and pixel
// size) and drawn as square GL textures, the tiles. The picture itself lives
// only in the textures, which images of the same file share. The outline is
// five vertices: the four corners and the first again.
class GLTexture : public mmObject {
public:
    std::wstring fileName; // key into the drawing's ImageDefMap
    std::shared_ptr<RasterTextureSet> textures; // tileCount names once generated
    int width = 0;  // pixels
    int height = 0;
    int tileCount = 0;
    int tilesPerRow = 0;
    int tileSize = 0;
    int padRight = 0;   // pixels of the last tile column beyond the image
    int padBottom = 0;  // pixels of the last tile row beyond the image
    int offsetLeft = 0; // pixels of the first tile column before the image
    int offsetTop = 0;  // pixels of the first tile row before the image
    int imageKind = RasterKindBottomUp;
    double originX = 0.0; // bottom-left corner in drawing units
    double originY = 0.0;
    double originZ = 0.0; // the image's plane, kept through every edit
    double pixelSizeX = 1.0; // drawing units per pixel
    double pixelSizeY = 1.0;
    double rotation = 0.0; // degrees about the origin, as the file gives it
    // Kind 3 only: the module's tiles, copied on the first upload. Read-only
    // once made, so copies of the image share them and can refill the
    // textures too.
    std::shared_ptr<const BilevelTileBuffers> tileBits;
    int defHandle = -1; // DXF handle of the image definition
    RasterFileValues fileValues; // as the drawing file gave them
    bool loaded = true; // the textures hold the picture

    GLTexture();

    void draw(const ViewContext& view, int mode, int primitive, bool clip) override;
    // Within 5 pixels of an outline edge; the inside does not pick.
    bool hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const override;
    // End-Point candidates at the corners only.
    bool snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                   const ViewContext& view, bool clip) override;
    // Any edge of the closed outline meets the rectangle.
    bool crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const override;
    // Grip i = vertex i, at the image's z.
    void updateGrips() override;
    void updateExtent() override;
    void move(double dx, double dy, const ViewContext& view) override;
    void raise(double dz) override;
    // The georeference turns with the outline: the origin about the base,
    // the rotation by the angle.
    void rotate(const mmPoint& base, double angle, const ViewContext& view) override;
    // Unequal factors scale a turned picture along its own axes where it is
    // turned by a multiple of 90 degrees; at any other turn they would slant
    // it, and the picture keeps the outline's first edge and its area.
    void scale(const mmPoint& base, double sx, double sy, const ViewContext& view) override;
    void mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view) override;
    std::unique_ptr<mmObject> clone(const GlyphTable* glyphs, float greyLevel) const override;

    // Copies another image: common attributes (not the open mode, the
    // extension flag or the linetype), tile layout, georeference, file name
    // and the shared textures and one-bit tiles, the definition handle and
    // the file's values; appends its vertices and grips. loaded is not copied.
    void assign(const GLTexture& other);

    // Draws the picture (modes 0 and 1, when loaded) and the outline, with
    // the drawing offset subtracted; mode 2 and above draws the grips.
    void drawTiles(int mode, float zoom, double drawOffsetX, double drawOffsetY, float greyLevel);

    // Replaces the vertices by the outline from the georeference, the size
    // and the turn, then rebuilds grips and extents.
    void setOutlineFromGeoreference();

    // Builds the textures of a kind-3 image from one-bit tiles. The caller has
    // set the vertices, georeference, offsetLeft, offsetTop, tilesPerRow and
    // tileCount. buffers holds tileCount tiles of tileSize^2 / 8 bytes (rounded
    // up); it is copied only when reuse is clear and the image has no textures
    // yet, otherwise (or without buffers) the image's own copies refill its
    // textures. Clears the
    // view's pending-raster-load flag when one is given. False, with nothing
    // uploaded, when the layout is inconsistent, the tile size is above the
    // GL limit ("Error: Unsupported raster tile size!"), no context is current
    // or there are no tiles to upload.
    bool loadBilevelTiles(const unsigned char* const* buffers, int tileSize, int width, int height,
                          const RasterSettings& settings, bool* pendingRasterLoad, bool reuse);

    // Loads the image again from its definition's path with force set. False,
    // with the image unchanged, when its file name has no definition; else
    // whether the load succeeded.
    bool reloadTexture(RasterSettings& settings);
};

// Halves an image of width x height pixels of components bytes each into
// target ((width / 2) x (height / 2) pixels). Each target pixel takes the
// first byte of its four source pixels: when all four are 0 or 255 the result
// is 255 if any is 255, else 0 (thin ink survives); otherwise their truncated
// average. With more than one component it fills the first three bytes.
void downsample2x2(int width, int height, const unsigned char* source, unsigned char* target, int components);

// Expands one-bit rows to one byte per pixel: bit 7 of each byte is the
// leftmost pixel, a set bit gives 255 and a clear bit 0. count bits from the
// start of bits.
void expandBits(const unsigned char* bits, int count, unsigned char* target);

// Enters the raster image into the entity factory.
void registerRasterImageEntity();
