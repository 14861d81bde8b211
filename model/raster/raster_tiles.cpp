/*
 * Cuts a picture into square tiles and hands each to OpenGL as a texture of its own. setTileLayout
 * fixes the grid in the GLTexture; uploadTiles then walks it, binding a tile's texture, letting
 * the caller's fill callback write the staging buffer and passing that to uploadTile, which takes
 * filters, internal format and mipmap source from the TileUpload. uploadPixelRows wraps this
 * sequence for readers that hold the picture as rows. Of the world-file helpers, applyWorldFile
 * can run before the height is known, while lowerOriginByHeight needs the layout in place.
 */
#include "raster_tiles.h"

#include "frame_services.h"
#include "raster_image.h"
#include "world_file.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cmath>
#include <new>
#include <stdexcept>

namespace {

GLenum pixelFormat(int components)
{
    switch (components) {
    case 1:
        return GL_LUMINANCE;
    case 4:
        return GL_RGBA;
    default:
        return GL_RGB;
    }
}

void clampToEdge()
{
    // Filtering at a tile's border repeats the border texel. With wrapping it would blend in the
    // opposite side of the same tile and show seams between neighbouring tiles.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void mipmapFilters()
{
    // This minifying filter blends two mipmap levels, so GL treats the texture as complete only
    // when each level up to its maximum level is present. Magnified pixels stay hard-edged
    // squares.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void detailBias()
{
    // A negative bias selects a finer level than GL would otherwise choose. It is state of the
    // texture unit, not of the bound texture.
    glTexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, -0.4f);
}

// Levels 1..n below level 0 (a tile of size^2 texels), each made from the
// one before by downsample2x2; n = trunc(log(size) / log(2) - 1) in single
// precision, which is also the texture's maximum level.
class OwnLevels {
public:
    bool reserve(int size, int components)
    {
        const std::size_t quarter = static_cast<std::size_t>(size / 2) * static_cast<std::size_t>(size / 2) *
                                    static_cast<std::size_t>(components);
        // a_ must hold level 1 and b_ level 2, the largest each receives: 256 texels with 3
        // components need 128 * 128 * 3 = 49152 and 12288 bytes.
        return tryResize(a_, std::max<std::size_t>(quarter, 1)) && tryResize(b_, std::max<std::size_t>(quarter / 4, 1));
    }

    static int levelCount(int size)
    {
        // A size of 256 gives 8 - 1 = 7, so the chain runs 128, 64 and so on down to an edge of 2,
        // not 1. Sizes of 1 and 2 give no extra level.
        const float n = std::log(static_cast<float>(size)) / std::log(2.0f) - 1.0f;
        return n > 0.0f ? static_cast<int>(n) : 0;
    }

    void upload(int size, const unsigned char* level0, int components, GLint internalFormat, GLenum format)
    {
        const int n = levelCount(size);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, n);
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, size, size, 0, format, GL_UNSIGNED_BYTE, level0);
        const unsigned char* source = level0;
        int edge = size;
        for (int level = 1; level <= n; ++level) {
            // Odd levels go to a_, even ones to b_: each fits the smaller size.
            unsigned char* target = (level % 2 == 1) ? a_.data() : b_.data();
            downsample2x2(edge, edge, source, target, components);
            edge /= 2;
            glTexImage2D(GL_TEXTURE_2D, level, internalFormat, edge, edge, 0, format, GL_UNSIGNED_BYTE, target);
            source = target;
        }
    }

private:
    std::vector<unsigned char> a_;
    std::vector<unsigned char> b_;
};

void buildMipmaps(int size, const unsigned char* texels, GLint internalFormat, GLenum format)
{
    gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, size, size, format, GL_UNSIGNED_BYTE, texels);
}

void uploadTile(const TileUpload& up, int size, const unsigned char* texels, OwnLevels& levels)
{
    const GLenum format = pixelFormat(up.components);
    switch (up.policy) {
    case TilePolicy::Colour:
        clampToEdge();
        if (up.fallback) {
            mipmapFilters();
            // The component count serves as the internal format: GL accepts the numbers 1, 3 and 4
            // for luminance, RGB and RGBA.
            buildMipmaps(size, texels, up.components, format);
        } else {
            // GL derives the lower levels at the moment level 0 is specified, so the flag must be
            // set before glTexImage2D.
            glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
            glTexImage2D(GL_TEXTURE_2D, 0, up.components == 4 ? GL_RGBA8 : GL_RGB8, size, size, 0, format,
                         GL_UNSIGNED_BYTE, texels);
        }
        break;
    case TilePolicy::ColourTiff:
        if (up.fallback) {
            mipmapFilters();
            buildMipmaps(size, texels, up.components, format);
        } else if (up.components != 1) {
            glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGB, size, size, 0, format, GL_UNSIGNED_BYTE, texels);
        } else {
            clampToEdge();
            mipmapFilters();
            detailBias();
            levels.upload(size, texels, 1, GL_LUMINANCE8, GL_LUMINANCE);
        }
        break;
    case TilePolicy::BilevelTiled:
        clampToEdge();
        mipmapFilters();
        detailBias();
        if (up.fallback)
            buildMipmaps(size, texels, GL_LUMINANCE8, GL_LUMINANCE);
        else
            levels.upload(size, texels, 1, GL_LUMINANCE8, GL_LUMINANCE);
        break;
    case TilePolicy::BilevelStrip: {
        clampToEdge();
        mipmapFilters();
        detailBias();
        if (up.fallback) {
            buildMipmaps(size, texels, up.components == 1 ? GL_LUMINANCE8 : GL_RGB8, format);
            break;
        }
        const GLint internalFormat = up.components == 1 ? GL_LUMINANCE8 : GL_COMPRESSED_RGB;
        if (up.quality >= 2) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
            levels.upload(size, texels, up.components, internalFormat, format);
        } else if (up.quality == 1) {
            buildMipmaps(size, texels, internalFormat, format);
        } else {
            // Only level 0 is uploaded on this path. Because the filter set above asks for
            // mipmaps, the maximum level must drop to 0 too, or the texture would be incomplete.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, size, size, 0, format, GL_UNSIGNED_BYTE, texels);
        }
        break;
    }
    }
}

// Must agree with the branches of uploadTile that call levels.upload: that method writes into its
// two buffers without checking their size, so a branch added there needs its case here.
bool usesOwnLevels(const TileUpload& up)
{
    if (up.fallback)
        return false;
    switch (up.policy) {
    case TilePolicy::Colour:
        return false;
    case TilePolicy::ColourTiff:
        return up.components == 1;
    case TilePolicy::BilevelTiled:
        return true;
    case TilePolicy::BilevelStrip:
        return up.quality >= 2;
    }
    return false;
}

} // namespace

// bad_alloc means memory ran out, length_error a size no vector can hold. In both cases the buffer
// keeps its former size and contents.
bool tryResize(std::vector<unsigned char>& buffer, std::size_t size)
{
    try {
        buffer.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

bool tryResize(std::vector<std::uint32_t>& buffer, std::size_t size)
{
    try {
        buffer.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

bool setTileLayout(GLTexture& image, int width, int height, int tileSize)
{
    if (width <= 0 || height <= 0 || tileSize <= 0)
        return false;
    // The counts stay in double so that the products below can exceed INT_MAX and be refused,
    // where int arithmetic would overflow. Nothing is written to the image before that test.
    const double across = std::ceil(static_cast<double>(width) / tileSize);
    const double down = std::ceil(static_cast<double>(height) / tileSize);
    if (across * down > INT_MAX || across * tileSize > INT_MAX || down * tileSize > INT_MAX)
        return false;
    image.width = width;
    image.height = height;
    image.tileSize = tileSize;
    // A 1000 x 600 picture with 256-texel tiles gets 4 across and 3 down, 12 tiles in all, with
    // padRight 1024 - 1000 = 24 and padBottom 768 - 600 = 168.
    image.tilesPerRow = static_cast<int>(across);
    image.tileCount = static_cast<int>(across * down);
    image.padRight = image.tilesPerRow * tileSize - width;
    image.padBottom = static_cast<int>(down) * tileSize - height;
    image.offsetLeft = 0;
    image.offsetTop = 0;
    return true;
}

TileSpan tileSpan(const GLTexture& image, int tile)
{
    TileSpan span;
    if (image.tilesPerRow <= 0 || image.tileSize <= 0)
        return span;
    // Tiles are numbered row by row. In a 1000 x 600 picture with 4 tiles of 256 per row, tile 7
    // starts at row 256 and column 768 and covers 256 rows but only 1000 - 768 = 232 columns.
    span.firstRow = (tile / image.tilesPerRow) * image.tileSize;
    span.firstColumn = (tile % image.tilesPerRow) * image.tileSize;
    span.rows = std::clamp(image.height - span.firstRow, 0, image.tileSize);
    span.columns = std::clamp(image.width - span.firstColumn, 0, image.tileSize);
    return span;
}

bool mipmapFallback(const RasterSettings& settings)
{
    return !settings.autoMipmaps || settings.outputRender || settings.paperSpace;
}

int maxTextureSize()
{
    // GL leaves the variable alone when the query fails, so the answer is then 0 and callers find
    // any positive tile size too large.
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

bool uploadTiles(GLTexture& image, const TileUpload& upload, const TileFill& fill)
{
    const int size = image.tileSize;
    if (image.tileCount <= 0 || size <= 0 || !glContextCurrent())
        return false;
    // A set of the right size is refilled in place, so a reload keeps its texture names.
    if (!image.textures || image.textures->size() != image.tileCount) {
        image.textures = RasterTextureSet::generate(image.tileCount);
        if (!image.textures)
            return false;
    }
    std::vector<unsigned char> staging;
    OwnLevels levels;
    const std::size_t texels = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
    if (!tryResize(staging, texels * static_cast<std::size_t>(upload.components)))
        return false;
    // Both buffers are obtained before the first texture is bound, so running out of memory here
    // leaves the textures' contents untouched.
    if (usesOwnLevels(upload) && !levels.reserve(size, upload.components))
        return false;

    // Staging rows are packed without padding. Under GL's default alignment of 4, a 90-byte row
    // (30 texels of 3 bytes) would be read as 92 bytes and skew the tile.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int tile = 0; tile < image.tileCount; ++tile) {
        glBindTexture(GL_TEXTURE_2D, image.textures->id(tile));
        // A failed fill ends the load at once; tiles before this one have already been uploaded.
        if (!fill(tile, staging.data())) {
            glBindTexture(GL_TEXTURE_2D, 0);
            return false;
        }
        // The long long factor keeps the product from overflowing with many tiles. Of 12 tiles the
        // first reports 8 and the last 100.
        frameServices().setProgressPos(static_cast<int>((tile + 1) * 100LL / image.tileCount));
        uploadTile(upload, size, staging.data(), levels);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

bool uploadPixelRows(GLTexture& image, const PixelRows& rows, int tileSize, const RasterSettings& settings,
                     bool lowerOrigin, int imageKind)
{
    if (tileSize > maxTextureSize()) {
        frameServices().messageBox(L"Error: Unsupported raster tile size!");
        return false;
    }
    if (!setTileLayout(image, rows.width, rows.height, tileSize))
        return false;
    // Has to follow setTileLayout, which stores the height this uses.
    lowerOriginByHeight(image, lowerOrigin);
    image.imageKind = imageKind;

    TileUpload upload;
    upload.policy = TilePolicy::Colour;
    upload.components = rows.components;
    upload.fallback = mipmapFallback(settings);
    const std::size_t pixel = static_cast<std::size_t>(rows.components);
    return uploadTiles(image, upload, [&](int tile, unsigned char* staging) {
        const TileSpan span = tileSpan(image, tile);
        for (int r = 0; r < span.rows; ++r) {
            // Source and target advance by different strides: rowBytes may include padding at the
            // end of a picture row, while a staging row is always a full tile wide, even where the
            // tile covers fewer columns.
            const unsigned char* source = rows.data + static_cast<std::size_t>(span.firstRow + r) * rows.rowBytes +
                                          static_cast<std::size_t>(span.firstColumn) * pixel;
            unsigned char* target = staging + static_cast<std::size_t>(r) * static_cast<std::size_t>(tileSize) * pixel;
            std::memcpy(target, source, static_cast<std::size_t>(span.columns) * pixel);
        }
        return true;
    });
}

bool applyWorldFile(GLTexture& image, const std::string& imagePath, const char* worldSuffix,
                    RasterSettings& settings, bool force)
{
    // On a forced reload the image keeps its present origin. Answering false also keeps the caller
    // from lowering that origin a second time.
    if (force)
        return false;
    Georeference geo{image.originX, image.originY, image.pixelSizeX, image.pixelSizeY};
    const WorldFileResult result = readWorldFile(imagePath, worldSuffix, geo);
    if (result == WorldFileResult::NotFound)
        return false;
    image.originX = geo.originX;
    image.originY = geo.originY;
    image.pixelSizeX = geo.pixelSizeX;
    image.pixelSizeY = geo.pixelSizeY;
    settings.georeferenced = true;
    // Any answer but NotFound has stored the values and set the flag by now; only Placed asks for
    // the origin to be lowered.
    return result == WorldFileResult::Placed;
}

void lowerOriginByHeight(GLTexture& image, bool lower)
{
    // With originY 500, 200 rows and a pixel size of 0.5, the origin moves to 400.
    if (lower)
        image.originY -= image.height * image.pixelSizeY;
}
