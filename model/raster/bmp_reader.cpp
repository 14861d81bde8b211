/*
 * Reads uncompressed 24-bit BMP files into a bottom-up pixel buffer and uploads it as texture
 * tiles. The reader checks the header values against the real file size before it allocates
 * anything, and writes its result only on full success. The texture loader applies the world file
 * first, then reads, reorders the colour bytes and uploads.
 */
#include "raster_readers.h"

#include "raster_image.h"
#include "raster_tiles.h"
#include "regular_file.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

constexpr std::uint32_t CompressionNone = 0;

// Built byte by byte, so the result does not depend on the byte order of the machine: 0x18, 0x00
// gives 24.
std::uint16_t le16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// The bytes are widened before the shift, since a top byte of 128 or more shifted by 24 would not
// fit a signed int.
std::uint32_t le32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

} // namespace

bool readBmpFile(const std::string& path, BmpImage& out, std::wstring* refusal)
{
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return false;
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return false;
    const long fileSize = std::ftell(file.get());
    if (fileSize < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return false;

    unsigned char header[14 + 40] = {};
    // Only 18 bytes are read at first, because the last four of them tell which kind of info
    // header follows and how much more to read.
    if (std::fread(header, 1, 14 + 4, file.get()) != 14 + 4 || header[0] != 'B' || header[1] != 'M')
        return false;
    const std::uint32_t pixelOffset = le32(header + 10);
    const std::uint32_t infoSize = le32(header + 14);

    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = CompressionNone;
    if (infoSize == 12) {
        // The old core header: 16-bit sizes, always bottom-up.
        if (std::fread(header + 18, 1, 8, file.get()) != 8)
            return false;
        width = le16(header + 18);
        height = le16(header + 20);
        bitCount = le16(header + 24);
    } else if (infoSize >= 40) {
        // Fills the buffer up to byte 54. Anything a longer header adds is passed over by the
        // later seek to the pixels.
        if (std::fread(header + 18, 1, 36, file.get()) != 36)
            return false;
        width = static_cast<std::int32_t>(le32(header + 18));
        // The height is signed, and a negative one marks rows stored from the top down: 0xFFFFFFFE
        // is read as -2, a picture of two rows.
        height = static_cast<std::int32_t>(le32(header + 22));
        bitCount = le16(header + 28);
        compression = le32(header + 30);
    } else {
        return false;
    }
    if (bitCount != 24 || compression != CompressionNone) {
        if (refusal)
            *refusal = L"only uncompressed 24-bit BMP files are read";
        return false;
    }

    const bool topDown = height < 0;
    if (topDown)
        height = -height;
    if (width <= 0 || height <= 0 || std::uint64_t(width) * std::uint64_t(height) > MaxRasterPixels)
        return false;
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and occupies (15 +
    // 3) / 4 * 4 = 16.
    const std::uint64_t rowBytes = (std::uint64_t(width) * 3 + 3) / 4 * 4;
    const std::uint64_t dataBytes = rowBytes * std::uint64_t(height);
    if (pixelOffset < 14 + infoSize || std::uint64_t(pixelOffset) + dataBytes > std::uint64_t(fileSize))
        return false;

    BmpImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rowBytes = static_cast<std::size_t>(rowBytes);
    if (!tryResize(image.bits, static_cast<std::size_t>(dataBytes)))
        return false;
    // The offset was checked against fileSize, which is itself a long, so the cast keeps its
    // value.
    if (std::fseek(file.get(), static_cast<long>(pixelOffset), SEEK_SET) != 0 ||
        std::fread(image.bits.data(), 1, image.bits.size(), file.get()) != image.bits.size())
        return false;
    // Callers get the bottom row first whichever way the file stores its rows.
    if (topDown)
        flipRowsInPlace(image.bits.data(), image.rowBytes, image.height);
    out = std::move(image);
    return true;
}

bool loadBmpTexture(GLTexture& image, const std::string& path, int tileSize, RasterSettings& settings, bool force)
{
    const bool lower = applyWorldFile(image, path, ".bpw", settings, force);
    BmpImage bmp;
    if (!readBmpFile(path, bmp, &settings.lastFailure))
        return false;
    // Blue-green-red to red-green-blue; the row padding stays as it is.
    for (int r = 0; r < bmp.height; ++r) {
        unsigned char* row = bmp.bits.data() + static_cast<std::size_t>(r) * bmp.rowBytes;
        for (int c = 0; c < bmp.width; ++c)
            std::swap(row[c * 3], row[c * 3 + 2]);
    }
    return uploadPixelRows(image, {bmp.bits.data(), bmp.rowBytes, bmp.width, bmp.height, 3}, tileSize, settings,
                           lower, RasterKindBottomUp);
}
