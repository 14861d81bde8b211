/*
 * Loads TIFF pictures through libtiff into tile textures. loadTiffTexture opens the file briefly
 * to see its sample depth and organisation. Tiled one-bit files go to loadTiffTiledBilevel, which
 * decodes one file tile at a time; the others go to loadTiffThroughRgba, which has readTiffRgba
 * decode the whole picture first. Both store inverted brightness, so black ink becomes 255 and
 * white paper 0. Error texts collect in a per-thread string that openTiff clears at the start of
 * each open.
 */
#include "raster_readers.h"

#include "frame_services.h"
#include "raster_image.h"
#include "raster_tiles.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <mutex>
#include <vector>

#include <tiffio.h>

namespace {

// libtiff calls the handler on the thread that made the failing call, so loads on different
// threads do not mix their messages.
thread_local std::string g_lastError;

// libtiff's messages are only recorded: a file that cannot be read fails its
// load, and nothing ends the program.
void recordError(const char* module, const char* format, va_list args)
{
    // Longer messages are cut to 511 characters; vsnprintf still ends them with a zero.
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    g_lastError = module ? std::string(module) + ": " + text : std::string(text);
}

// An empty handler replaces libtiff's default one, which would print warnings.
void dropWarning(const char*, const char*, va_list) {}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

TiffPtr openTiff(const std::string& path)
{
    static std::once_flag installed;
    // The handlers apply to the whole process, so they are installed once, ahead of the first
    // TIFFOpen; call_once makes other threads wait until that is done.
    std::call_once(installed, [] {
        TIFFSetErrorHandler(recordError);
        TIFFSetWarningHandler(dropWarning);
    });
    // Otherwise a failure that leaves no message of its own would be reported with the text of an
    // earlier file.
    g_lastError.clear();
    TiffPtr tiff(TIFFOpen(path.c_str(), "r"));
    if (!tiff)
        std::fprintf(stderr, "TIFF %s: %s\n", path.c_str(), g_lastError.c_str());
    return tiff;
}

void reportFailure(const std::string& path)
{
    std::fprintf(stderr, "TIFF %s: %s\n", path.c_str(), g_lastError.c_str());
}

bool positiveSize(std::uint32_t width, std::uint32_t height)
{
    // The INT32_MAX bounds make the later casts to int lossless, and the 64-bit product cannot
    // wrap. 16384 x 16384 is exactly 2^28 pixels and passes; one more column does not.
    return width > 0 && height > 0 && width <= INT32_MAX && height <= INT32_MAX &&
           std::uint64_t(width) * std::uint64_t(height) <= MaxRasterPixels;
}

// Reads the file's tile `index` of a one-bit image and expands it to one byte
// per pixel (tileWidth x tileLength bytes): a set bit gives 255 (ink), a clear
// bit 0; inverted where the file says a set bit is white.
bool readTiffTileBits(TIFF* tiff, std::uint32_t index, std::vector<unsigned char>& encoded, int tileWidth,
                      int tileLength, bool setBitIsWhite, unsigned char* target)
{
    // libtiff decompresses here, so despite its name encoded receives plain packed bits. A count
    // below the buffer's size means the tile is incomplete, and expanding it would mix in bits of
    // the tile read before.
    const tmsize_t got = TIFFReadEncodedTile(tiff, index, encoded.data(), static_cast<tmsize_t>(encoded.size()));
    if (got < 0 || static_cast<std::size_t>(got) < encoded.size())
        return false;
    // Each row starts on a whole byte: 20 pixels take 3 bytes, the last 4 bits unused.
    const std::size_t rowBytes = (static_cast<std::size_t>(tileWidth) + 7) / 8;
    for (int row = 0; row < tileLength; ++row) {
        unsigned char* out = target + static_cast<std::size_t>(row) * static_cast<std::size_t>(tileWidth);
        expandBits(encoded.data() + static_cast<std::size_t>(row) * rowBytes, tileWidth, out);
        if (setBitIsWhite)
            for (int x = 0; x < tileWidth; ++x)
                out[x] = static_cast<unsigned char>(255 - out[x]);
    }
    return true;
}

// Image pixel (row, column), row 0 the top one, of a raster that starts with
// the bottom row.
std::uint32_t topDownPixel(const std::vector<std::uint32_t>& raster, int width, int height, int row, int column)
{
    // In a 50 x 100 raster, row 0 and column 7 is element 99 * 50 + 7 = 4957.
    return raster[static_cast<std::size_t>(height - 1 - row) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(column)];
}

// The RGBA-decoded readers: colour TIFF and one-bit TIFF in strips. Each
// texel takes the inverted red (and, for the colour reader with three
// components, the inverted green and blue; for strips the red again).
bool loadTiffThroughRgba(GLTexture& image, const std::string& path, RasterSettings& settings, bool force,
                         TilePolicy policy)
{
    // The world file is read before the picture, but lowering the origin has to wait until
    // setTileLayout has stored the height.
    const bool lower = applyWorldFile(image, path, ".tfw", settings, force);
    std::vector<std::uint32_t> raster;
    int width = 0;
    int height = 0;
    if (!readTiffRgba(path, raster, width, height))
        return false;
    if (!setTileLayout(image, width, height, settings.tileSize))
        return false;
    lowerOriginByHeight(image, lower);
    image.imageKind = RasterKindTopDown;

    TileUpload upload;
    upload.policy = policy;
    upload.components = rasterComponents(settings);
    upload.fallback = mipmapFallback(settings);
    upload.quality = settings.quality;
    const int components = upload.components;
    const int tileSize = image.tileSize;
    const bool colour = policy == TilePolicy::ColourTiff;
    return uploadTiles(image, upload, [&](int tile, unsigned char* staging) {
        const TileSpan span = tileSpan(image, tile);
        for (int r = 0; r < span.rows; ++r) {
            unsigned char* target = staging + static_cast<std::size_t>(r) * static_cast<std::size_t>(tileSize) *
                                                  static_cast<std::size_t>(components);
            for (int c = 0; c < span.columns; ++c) {
                const std::uint32_t pixel = topDownPixel(raster, width, height, span.firstRow + r, span.firstColumn + c);
                unsigned char* texel = target + static_cast<std::size_t>(c) * static_cast<std::size_t>(components);
                // White paper (255) becomes 0 and black ink 255, matching what readTiffTileBits
                // produces for tiled files.
                texel[0] = static_cast<unsigned char>(255 - TIFFGetR(pixel));
                if (components > 1) {
                    texel[1] = static_cast<unsigned char>(255 - (colour ? TIFFGetG(pixel) : TIFFGetR(pixel)));
                    texel[2] = static_cast<unsigned char>(255 - (colour ? TIFFGetB(pixel) : TIFFGetR(pixel)));
                }
            }
        }
        return true;
    });
}

bool loadTiffTiledBilevel(GLTexture& image, const std::string& path, RasterSettings& settings, bool force)
{
    const int maxSize = maxTextureSize();
    const bool lower = applyWorldFile(image, path, ".tfw", settings, force);
    TiffPtr tiff = openTiff(path);
    if (!tiff)
        return false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t tileWidth = 0;
    std::uint32_t tileLength = 0;
    std::uint16_t samples = 1;
    // Stays in force when the file has no photometric tag; a set bit then counts as ink and
    // nothing is inverted.
    std::uint16_t photometric = PHOTOMETRIC_MINISWHITE;
    if (!TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height) ||
        !TIFFGetField(tiff.get(), TIFFTAG_TILEWIDTH, &tileWidth) ||
        !TIFFGetField(tiff.get(), TIFFTAG_TILELENGTH, &tileLength))
        return false;
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric);
    if (tileWidth > static_cast<std::uint32_t>(maxSize)) {
        frameServices().messageBox(L"Error: Unsupported raster tile size!");
        return false;
    }
    // One sample per pixel is required because the row and tile sizes below count a single bit for
    // each pixel.
    if (samples != 1 || !positiveSize(width, height) || !positiveSize(tileWidth, tileLength))
        return false;
    // A tile is read whole: its encoded bytes and its expanded pixels.
    const std::uint64_t tileBytes = (std::uint64_t(tileWidth) + 7) / 8 * tileLength;
    if (std::uint64_t(TIFFTileSize64(tiff.get())) < tileBytes)
        return false;
    // The texture edge comes from the file's tile width here, not from settings.tileSize, so one
    // texture column of tiles matches one file column.
    if (!setTileLayout(image, static_cast<int>(width), static_cast<int>(height), static_cast<int>(tileWidth)))
        return false;
    const std::uint32_t fileColumns = static_cast<std::uint32_t>(image.tilesPerRow);
    // Rounds up: 1000 rows in tiles of 256 need 4 tile rows. Both terms are at most INT32_MAX, so
    // the sum fits 32 unsigned bits.
    const std::uint32_t fileRows = (height + tileLength - 1) / tileLength;
    // Guarantees that each tile index computed in the fill below exists in the file.
    if (std::uint64_t(TIFFNumberOfTiles(tiff.get())) < std::uint64_t(fileColumns) * fileRows)
        return false;
    lowerOriginByHeight(image, lower);
    image.imageKind = RasterKindTopDown;

    std::vector<unsigned char> encoded;
    std::vector<unsigned char> decoded;
    if (!tryResize(encoded, static_cast<std::size_t>(tileBytes)) ||
        !tryResize(decoded, static_cast<std::size_t>(tileWidth) * tileLength))
        return false;
    const bool setBitIsWhite = photometric == PHOTOMETRIC_MINISBLACK;
    // Index of the file tile now held in decoded; -1 matches none, so the first row always reads.
    // Neighbouring rows mostly share a tile and skip the decoding.
    std::int64_t decodedTile = -1;

    TileUpload upload;
    upload.policy = TilePolicy::BilevelTiled;
    upload.components = 1;
    upload.fallback = mipmapFallback(settings);
    const int size = image.tileSize;
    // Texture tiles are square with the file's tile width; where the file's
    // tiles are of another length, each texture row is taken from the file
    // tile that holds it.
    const bool ok = uploadTiles(image, upload, [&](int tile, unsigned char* staging) {
        const std::uint32_t gridRow = static_cast<std::uint32_t>(tile / image.tilesPerRow);
        const std::uint32_t gridColumn = static_cast<std::uint32_t>(tile % image.tilesPerRow);
        for (int r = 0; r < size; ++r) {
            // y is the row in the whole picture. With size 256 and file tiles 128 long, grid row 1
            // and r = 130 give y = 386: file tile row 3, and row 386 % 128 = 2 inside it.
            const std::uint64_t y = std::uint64_t(gridRow) * static_cast<std::uint64_t>(size) + static_cast<std::uint64_t>(r);
            // Square texture tiles can reach below the last file tile. 300 rows in file tiles 256
            // wide and 64 long end at row 320, while the second texture row runs to 512.
            if (y >= std::uint64_t(fileRows) * tileLength)
                break;
            const std::int64_t fileTile = static_cast<std::int64_t>((y / tileLength) * fileColumns + gridColumn);
            if (fileTile != decodedTile) {
                if (!readTiffTileBits(tiff.get(), static_cast<std::uint32_t>(fileTile), encoded, static_cast<int>(tileWidth),
                                      static_cast<int>(tileLength), setBitIsWhite, decoded.data())) {
                    reportFailure(path);
                    return false;
                }
                decodedTile = fileTile;
            }
            std::memcpy(staging + static_cast<std::size_t>(r) * static_cast<std::size_t>(size),
                        decoded.data() + static_cast<std::size_t>(y % tileLength) * tileWidth, tileWidth);
        }
        return true;
    });
    return ok;
}

} // namespace

std::string lastTiffError()
{
    // Holds only until this thread opens its next TIFF, which clears the text.
    return g_lastError;
}

bool readTiffRgba(const std::string& path, std::vector<std::uint32_t>& raster, int& width, int& height)
{
    width = 0;
    height = 0;
    TiffPtr tiff = openTiff(path);
    if (!tiff)
        return false;
    // libtiff expects room for 1024 characters here. These calls write their reason into this
    // buffer instead of calling the error handler, so it is copied to g_lastError by hand.
    char message[1024] = "";
    if (!TIFFRGBAImageOK(tiff.get(), message)) {
        g_lastError = message;
        reportFailure(path);
        return false;
    }
    TIFFRGBAImage rgba;
    // Stop at the first read error, so a damaged file fails instead of
    // giving a partial picture.
    if (!TIFFRGBAImageBegin(&rgba, tiff.get(), 1, message)) {
        g_lastError = message;
        reportFailure(path);
        return false;
    }
    const std::uint32_t w = rgba.width;
    const std::uint32_t h = rgba.height;
    // The size is tested first, so a huge width or height from a damaged header never reaches the
    // allocation.
    bool ok = positiveSize(w, h) && tryResize(raster, std::size_t(w) * std::size_t(h));
    // libtiff delivers the bottom row first unless another orientation is requested; topDownPixel
    // depends on that order.
    if (ok)
        ok = TIFFRGBAImageGet(&rgba, raster.data(), w, h) != 0;
    // Must run whether or not decoding worked, and before the TIFF closes, since it releases what
    // TIFFRGBAImageBegin allocated.
    TIFFRGBAImageEnd(&rgba);
    if (!ok) {
        reportFailure(path);
        // Drops the partly decoded pixels; width and height are still the 0 set at the start.
        raster.clear();
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    std::fprintf(stderr, "Read image %s (%d x %d)\n", path.c_str(), width, height);
    return true;
}

bool loadTiffTexture(GLTexture& image, const std::string& path, RasterSettings& settings, bool force)
{
    std::uint16_t bitsPerSample = 1;
    bool tiled = false;
    {
        // This block closes the file again before the chosen reader opens it for itself. A file
        // without the tag counts as one bit per sample, the TIFF default.
        TiffPtr tiff = openTiff(path);
        if (!tiff)
            return false;
        TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bitsPerSample);
        tiled = TIFFIsTiled(tiff.get()) != 0;
    }
    // Any other depth takes the colour path, tiled or not, because libtiff's RGBA decoding handles
    // both organisations.
    if (bitsPerSample != 1)
        return loadTiffThroughRgba(image, path, settings, force, TilePolicy::ColourTiff);
    if (tiled)
        return loadTiffTiledBilevel(image, path, settings, force);
    return loadTiffThroughRgba(image, path, settings, force, TilePolicy::BilevelStrip);
}
