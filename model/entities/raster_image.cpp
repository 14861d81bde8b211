/*
 * Keeps a raster picture in two forms that must agree: an outline of five vertices, and an origin,
 * pixel sizes and a rotation. Hit tests, snaps and crossings read the outline or its grips, while
 * moves, turns, scales and mirrors change both forms, since setOutlineFromGeoreference rebuilds
 * the outline from the second. For bilevel pictures the packed tiles are kept, shared between
 * copies, and expanded to one byte per pixel for each upload. Registration gives the entity
 * factory the means to create and copy such pictures.
 */
#include "raster_image.h"

#include "distance.h"
#include "entity_factory.h"
#include "frame_services.h"
#include "object_snap.h"
#include "outline_pick.h"
#include "raster_readers.h"
#include "raster_tiles.h"
#include "screen_conversion.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace {


// Adds the source's points behind those the target already has. The two must be different lists:
// appending a list to itself would move the loop's bound along with it.
template <class List>
void appendPoints(List& target, const List& source)
{
    for (int i = 0; i < source.count; ++i)
        target.append(source[i]);
}

} // namespace

GLTexture::GLTexture()
{
    typeCode = EntityTypeRasterImage;
}

bool GLTexture::hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const
{
    if (clip && clippedOut(view.viewRect, view))
        return false;
    return outlineNearCursor(vertices, false, cursorX, cursorY, view);
}

// The aperture is handed on in world units, pixels divided by zoom, so zoom must not be zero.
bool GLTexture::snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                          const ViewContext& view, bool clip)
{
    if (clip && clippedOut(view.viewRect, view))
        return false;
    // Strictly nearer only: the closing vertex repeats corner 0, which keeps
    // the candidate. The aperture stays in double precision.
    return snapAtGripsWithin(*this, commandState, wantGrips, cursorX, cursorY, snap, view,
                             ObjectSnap::PixelLimit / view.zoom);
}

bool GLTexture::crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const
{
    if (clip && clippedOut(rect, view))
        return false;
    return outlineCrossesRect(vertices, true, rect, view);
}

void GLTexture::updateGrips()
{
    copyGripsFromVertices();
}

void GLTexture::updateExtent()
{
    extentFromVertices();
}

// The origin moves with the vertices; otherwise the next rebuild of the outline would put the
// picture back where it was.
void GLTexture::move(double dx, double dy, const ViewContext&)
{
    originX += dx;
    originY += dy;
    moveVertices(dx, dy);
}

void GLTexture::raise(double dz)
{
    originZ += dz;
    mmObject::raise(dz);
}

// Turns by an angle in degrees, counter-clockwise for positive values. The vertices and the origin
// go round the same base, so corner 0 and the origin stay together.
void GLTexture::rotate(const mmPoint& base, double angle, const ViewContext& view)
{
    rotateVertices(base, angle, view);
    const double radians = angle * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // The base comes relative to the view's offset while the origin does not, so the offset is
    // added first.
    const double bx = base.x + view.offX;
    const double by = base.y + view.offY;
    const double x = originX - bx;
    const double y = originY - by;
    originX = bx + x * c - y * s;
    originY = by + x * s + y * c;
    // Brings the sum into 0 to 360: 350 + 20 gives 10, and 10 - 30 gives -20, then 340.
    rotation = std::fmod(rotation + angle, 360.0);
    if (rotation < 0.0)
        rotation += 360.0;
}

void GLTexture::scale(const mmPoint& base, double sx, double sy, const ViewContext& view)
{
    scaleVertices(base, sx, sy, view);
    const double quarters = rotation / 90.0;
    const double nearest = std::round(quarters);
    // Equal factors keep the angle whatever the rotation, and at a quarter turn the picture's
    // edges still lie along the axes, so plain factors are enough. The tolerance absorbs rounding
    // in the stored degrees.
    if (sx == sy || std::fabs(quarters - nearest) < 1e-9) {
        // A picture turned a quarter either way lies across the factors.
        const bool across = static_cast<long long>(nearest) % 2 != 0;
        // At 90 degrees the picture's x direction runs along the drawing's y axis, so it takes sy.
        // The remainder is compared with 0 because it is -1 for odd negative quarters.
        pixelSizeX *= across ? sy : sx;
        pixelSizeY *= across ? sx : sy;
    } else {
        // Unequal factors slant a turned picture, which it cannot follow: it
        // keeps the outline's first edge, from the origin, and its area.
        const double radians = rotation * 3.14159265358979323846 / 180.0;
        // The first edge's unit direction after scaling. At 45 degrees with factors 2 and 1 it is
        // (1.414, 0.707), 1.581 long: the rotation becomes 26.57 degrees, the x size grows by
        // 1.581 and the y size by 2 / 1.581 = 1.265, so the area doubles.
        const double edgeX = sx * std::cos(radians);
        const double edgeY = sy * std::sin(radians);
        const double length = std::hypot(edgeX, edgeY);
        // The length is the divisor for the y size; it is 0 when both factors are 0, and the sizes
        // and rotation then stay.
        if (length > 0.0) {
            rotation = std::atan2(edgeY, edgeX) * 180.0 / 3.14159265358979323846;
            if (rotation < 0.0)
                rotation += 360.0;
            pixelSizeX *= length;
            pixelSizeY *= sx * sy / length;
        }
    }
    // Corner 0 is already scaled about the base, so the origin is taken from it rather than
    // computed a second time.
    if (vertices.count > 0) {
        originX = vertices[0].x;
        originY = vertices[0].y;
        originZ = vertices[0].z;
    }
}

void GLTexture::mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view)
{
    // Where the mirror turns the image's x or y direction round, the picture
    // is flipped along that axis; it fills the box of the mirrored outline.
    const double lx = p2.x - p1.x;
    const double ly = p2.y - p1.y;
    const double len2 = lx * lx + ly * ly;
    mirrorVertices(p1, p2, view);
    // A line of no length has no direction to derive a flip from, and len2 is a divisor below.
    if (vertices.count == 0 || len2 == 0.0)
        return;
    if (rotation != 0.0 || (lx != 0.0 && ly != 0.0)) {
        // A turned picture, or one mirrored across a slanted line, turns the
        // other way and flips along its y direction, about its mirrored
        // origin: the mirrored outline.
        rotation = 2.0 * std::atan2(ly, lx) * 180.0 / 3.14159265358979323846 - rotation;
        // A mirror reverses the sense of the axes, which no rotation can express, so the y size
        // changes sign. A picture at 30 degrees mirrored across a line at 45 ends at 90 - 30 = 60
        // degrees.
        pixelSizeY = -pixelSizeY;
        mmPoint origin;
        mirrorPoint(mmPoint(originX, originY, 0.0), p1, p2, view.offX, view.offY, origin);
        originX = origin.x;
        originY = origin.y;
        return;
    }
    // Here the picture is unturned and the line runs along an axis. For a vertical line lx is 0,
    // so the first quotient is -1 and the second 1: x flips, y does not.
    const bool flipX = (lx * lx - ly * ly) / len2 < 0.0; // the mirrored x direction points left
    const bool flipY = (ly * ly - lx * lx) / len2 < 0.0; // the mirrored y direction points down
    if (width > 0 && height > 0) {
        // The size is taken afresh from the box and the sign added after. A box 50 wide for 100
        // pixels gives 0.5; flipped, it is -0.5 with the origin at the right edge, from which the
        // picture runs left.
        const double boxWidth = extent.maxX - extent.minX;
        const double boxHeight = extent.maxY - extent.minY;
        const double sizeX = boxWidth / width;
        const double sizeY = boxHeight / height;
        // Keep the picture's own sense where the mirror does not turn it.
        const bool negX = (pixelSizeX < 0.0) != flipX;
        const bool negY = (pixelSizeY < 0.0) != flipY;
        pixelSizeX = negX ? -sizeX : sizeX;
        pixelSizeY = negY ? -sizeY : sizeY;
        originX = negX ? extent.maxX : extent.minX;
        originY = negY ? extent.maxY : extent.minY;
    } else {
        originX = vertices[0].x;
        originY = vertices[0].y;
    }
}

// The new object starts with empty lists, so assign leaves it with just this picture's points. The
// id is copied too.
std::unique_ptr<mmObject> GLTexture::clone(const GlyphTable*, float) const
{
    auto copy = std::make_unique<GLTexture>();
    copy->assign(*this);
    return copy;
}

void GLTexture::assign(const GLTexture& other)
{
    color = other.color;
    colorSetting = other.colorSetting;
    selected = other.selected;
    erased = other.erased;
    shown = other.shown;
    layerId = other.layerId;
    lineWeight = other.lineWeight;
    lineWeightSetting = other.lineWeightSetting;
    lineType = other.lineType;
    lineTypeSetting = other.lineTypeSetting;
    id = other.id;
    tileCount = other.tileCount;
    imageKind = other.imageKind;
    originX = other.originX;
    originY = other.originY;
    originZ = other.originZ;
    pixelSizeX = other.pixelSizeX;
    pixelSizeY = other.pixelSizeY;
    rotation = other.rotation;
    tileSize = other.tileSize;
    tilesPerRow = other.tilesPerRow;
    height = other.height;
    textures = other.textures;
    // The packed tiles are shared, not duplicated; loadBilevelTiles puts a new set in place and
    // leaves the old one unchanged for other holders.
    tileBits = other.tileBits;
    fileName = other.fileName;
    // A copy of an image not drawn yet finds its file through the same
    // definition.
    defHandle = other.defHandle;
    fileValues = other.fileValues;
    width = other.width;
    padRight = other.padRight;
    padBottom = other.padBottom;
    offsetLeft = other.offsetLeft;
    offsetTop = other.offsetTop;
    if (&other != this) {
        appendPoints(vertices, other.vertices);
        appendPoints(grips, other.grips);
    }
    // The extent is derived from the copied vertices instead of being copied.
    updateExtent();
}

void GLTexture::setOutlineFromGeoreference()
{
    // The image's edges along its turned x and y directions.
    const double angle = rotation * 3.14159265358979323846 / 180.0;
    const double c = rotation == 0.0 ? 1.0 : std::cos(angle);
    const double s = rotation == 0.0 ? 0.0 : std::sin(angle);
    // u is the edge along the picture's x direction, v the one along y. 100 by 50 pixels of size
    // 0.1 give u = (10, 0) and v = (0, 5) unturned, and u = (0, 10) and v = (-5, 0) at 90 degrees.
    // A negative size sends its edge the other way from the origin, which is how a flip shows.
    const double ux = width * pixelSizeX * c;
    const double uy = width * pixelSizeX * s;
    const double vx = -height * pixelSizeY * s;
    const double vy = height * pixelSizeY * c;
    vertices.points.clear();
    vertices.count = 0;
    vertices.append(mmPoint(originX, originY, originZ));
    vertices.append(mmPoint(originX + ux, originY + uy, originZ));
    vertices.append(mmPoint(originX + ux + vx, originY + uy + vy, originZ));
    vertices.append(mmPoint(originX + vx, originY + vy, originZ));
    // The first corner again, so that the outline closes; snapPoint relies on this order.
    vertices.append(mmPoint(originX, originY, originZ));
    // Grips and extent are derived from the vertices, so they are refreshed last.
    updateGrips();
    updateExtent();
}

bool GLTexture::reloadTexture(RasterSettings& settings)
{
    const auto it = settings.imageDefs.find(fileName);
    if (it == settings.imageDefs.end())
        return false;
    // A copy, because loadTexture receives the settings for writing and a reference into their map
    // might not survive that.
    const std::wstring path = it->second.path;
    return loadTexture(*this, path, settings, true) == LoadAnswerLoaded;
}

// Takes one-bit tiles and uploads them as textures. The tile count, tiles per row and offsets must
// already be set on the picture; this call sets the sizes and works out the padding.
bool GLTexture::loadBilevelTiles(const unsigned char* const* buffers, int newTileSize, int newWidth, int newHeight,
                                 const RasterSettings& settings, bool* pendingRasterLoad, bool reuse)
{
    if (pendingRasterLoad)
        *pendingRasterLoad = false;
    if (!glContextCurrent())
        return false;
    width = newWidth;
    height = newHeight;
    imageKind = RasterKindModuleBits;
    tileSize = newTileSize;
    if (tileSize > maxTextureSize()) {
        frameServices().messageBox(L"Error: Unsupported raster tile size!");
        return false;
    }
    // At least one full row of tiles is needed, hence tileCount against tilesPerRow, which also is
    // a divisor below.
    if (tileSize <= 0 || tilesPerRow <= 0 || tileCount < tilesPerRow || width <= 0 || height <= 0 ||
        offsetLeft < 0 || offsetTop < 0)
        return false;
    // 64-bit, since the products can exceed an int. Tiles of 256, 4 per row and 12 in all make a
    // grid of 1024 by 768; a picture of 1000 by 700 without offsets leaves 24 on the right and 68
    // at the bottom.
    const std::int64_t gridWidth = std::int64_t(tileSize) * tilesPerRow;
    const std::int64_t gridHeight = std::int64_t(tileSize) * (tileCount / tilesPerRow);
    const std::int64_t right = gridWidth - offsetLeft - width;
    const std::int64_t bottom = gridHeight - offsetTop - height;
    // The image must lie inside the tile grid.
    if (right < 0 || bottom < 0 || right > INT32_MAX || bottom > INT32_MAX)
        return false;
    padRight = static_cast<int>(right);
    padBottom = static_cast<int>(bottom);

    const std::size_t bits = static_cast<std::size_t>(tileSize) * static_cast<std::size_t>(tileSize);
    // Rounded up to whole bytes: 256 by 256 bits take 8192. Each buffer must hold at least that
    // many.
    const std::size_t bytes = (bits + 7) / 8;
    // The first load copies the caller's buffers, which this picture then no longer needs. A null
    // buffer returns before tileBits is touched.
    if (!reuse && !textures && buffers) {
        auto copies = std::make_shared<BilevelTileBuffers>();
        copies->reserve(static_cast<std::size_t>(tileCount));
        for (int i = 0; i < tileCount; ++i) {
            if (!buffers[i])
                return false;
            copies->emplace_back(buffers[i], buffers[i] + bytes);
        }
        tileBits = std::move(copies);
    }
    // A reuse, an image that has its textures, or a call without buffers
    // refills from the image's own copies (shared with its copies).
    if (!tileBits || tileBits->size() != static_cast<std::size_t>(tileCount))
        return false;
    // expandBits does no bounds check, so a short tile has to be turned away here.
    for (const auto& tile : *tileBits)
        if (tile.size() < bytes)
            return false;

    TileUpload upload;
    upload.policy = TilePolicy::BilevelTiled;
    upload.components = 1;
    upload.fallback = mipmapFallback(settings);
    // A second holder keeps the tiles alive for the whole upload, even if the picture's own
    // pointer changes meanwhile.
    const auto ownBits = tileBits;
    return uploadTiles(*this, upload, [&](int tile, unsigned char* staging) {
        expandBits((*ownBits)[static_cast<std::size_t>(tile)].data(), static_cast<int>(bits), staging);
        return true;
    });
}

// Halves a picture by merging blocks of 2 by 2 pixels. An odd last column or row is dropped: 5 by
// 5 becomes 2 by 2. Just the first component is read, and with several it is written to the first
// three, so components is 1 or at least 3.
void downsample2x2(int width, int height, const unsigned char* source, unsigned char* target, int components)
{
    const int w = width / 2;
    const int h = height / 2;
    const std::size_t c = static_cast<std::size_t>(components);
    const std::size_t stride = static_cast<std::size_t>(width) * c;
    const auto boolean = [](int v) { return v == 0 || v == 255; };
    for (int r = 0; r < h; ++r) {
        for (int col = 0; col < w; ++col) {
            const unsigned char* p = source + static_cast<std::size_t>(2 * r) * stride + static_cast<std::size_t>(2 * col) * c;
            const int a = p[0];
            const int b = p[c];
            const int d = p[stride];
            const int e = p[stride + c];
            int value;
            // Pure black and white stays so: 255, 0, 0, 0 gives 255 where the average would be 63,
            // which keeps thin white lines. Other blocks are averaged: 10, 20, 30, 41 gives 25.
            if (boolean(a) && boolean(b) && boolean(d) && boolean(e))
                value = (a == 255 || b == 255 || d == 255 || e == 255) ? 255 : 0;
            else
                value = (a + b + d + e) / 4;
            unsigned char* t = target + (static_cast<std::size_t>(r) * static_cast<std::size_t>(w) + static_cast<std::size_t>(col)) * c;
            t[0] = static_cast<unsigned char>(value);
            if (components > 1) {
                t[1] = static_cast<unsigned char>(value);
                t[2] = static_cast<unsigned char>(value);
            }
        }
    }
}

void expandBits(const unsigned char* bits, int count, unsigned char* target)
{
    // The highest bit of a byte comes first: pixel 10 is read from byte 1 with mask 0x20. The
    // target needs count bytes.
    for (int i = 0; i < count; ++i)
        target[i] = (bits[i >> 3] & (0x80 >> (i & 7))) ? 255 : 0;
}

void registerRasterImageEntity()
{
    EntityClass entry;
    entry.typeCode = EntityTypeRasterImage;
    entry.create = [] { return std::unique_ptr<mmObject>(std::make_unique<GLTexture>()); };
    // The casts are unchecked, so both objects must be GLTexture; the type code is what ties them
    // to this entry.
    entry.assign = [](mmObject& target, const mmObject& source, const GlyphTable*, float) {
        static_cast<GLTexture&>(target).assign(static_cast<const GLTexture&>(source));
    };
    registerEntityClass(entry);
}
