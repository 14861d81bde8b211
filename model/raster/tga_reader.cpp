/*
 * Reads uncompressed 24- and 32-bit TGA pictures and passes them on as tile textures. readTgaFile
 * checks the header and the file's length, loads the pixels and brings them to red-green-blue with
 * the bottom row first, the form uploadPixelRows expects from loadTgaTexture.
 */
#include "raster_readers.h"

#include "raster_image.h"
#include "raster_tiles.h"
#include "regular_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

// No identification field, no colour map, uncompressed true colour, origin
// fields zero.
constexpr unsigned char ExpectedHeader[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Descriptor bit 5: the first stored row is the top one.
constexpr unsigned char TopOrigin = 0x20;

} // namespace

bool readTgaFile(const std::string& path, TgaImage& out)
{
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return false;
    unsigned char header[18];
    if (std::fread(header, 1, sizeof header, file.get()) != sizeof header)
        return false;
    for (int i = 0; i < 12; ++i)
        if (header[i] != ExpectedHeader[i])
            return false;
    // Sizes are stored low byte first: 0x80 0x02 is 128 + 2 * 256 = 640.
    const int width = header[12] | (header[13] << 8);
    const int height = header[14] | (header[15] << 8);
    const int depth = header[16];
    const unsigned char descriptor = header[17];
    if (width == 0 || height == 0 || (depth != 24 && depth != 32))
        return false;

    // The pixels must be in the file before anything is allocated for them.
    if (std::uint64_t(width) * std::uint64_t(height) > MaxRasterPixels)
        return false;
    const std::uint64_t pixelBytes = std::uint64_t(width) * std::uint64_t(height) * std::uint64_t(depth / 8);
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return false;
    const long fileSize = std::ftell(file.get());
    // A longer file is accepted, since data may follow the pixels. A 640 x 480 picture of 24 bits
    // needs at least 18 + 921600 bytes.
    if (fileSize < 0 || std::uint64_t(fileSize) < sizeof header + pixelBytes ||
        std::fseek(file.get(), static_cast<long>(sizeof header), SEEK_SET) != 0)
        return false;

    TgaImage image;
    image.width = width;
    image.height = height;
    image.components = depth / 8;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(image.components);
    if (!tryResize(image.pixels, rowBytes * static_cast<std::size_t>(height)))
        return false;
    if (std::fread(image.pixels.data(), 1, image.pixels.size(), file.get()) != image.pixels.size())
        return false;
    // With 4 components the step is 4 and the alpha byte at i + 3 stays where it is.
    for (std::size_t i = 0; i < image.pixels.size(); i += static_cast<std::size_t>(image.components))
        std::swap(image.pixels[i], image.pixels[i + 2]); // blue-green-red to red-green-blue
    if (descriptor & TopOrigin)
        flipRowsInPlace(image.pixels.data(), rowBytes, height);
    // The caller's image is replaced only here, so a failed read leaves it as it was.
    out = std::move(image);
    return true;
}

bool loadTgaTexture(GLTexture& image, const std::string& path, int tileSize, RasterSettings& settings, bool)
{
    TgaImage tga;
    if (!readTgaFile(path, tga))
        return false;
    const std::size_t rowBytes = static_cast<std::size_t>(tga.width) * static_cast<std::size_t>(tga.components);
    // No world file is consulted for this format, hence the false for lowering the origin, and
    // force changes nothing.
    return uploadPixelRows(image, {tga.pixels.data(), rowBytes, tga.width, tga.height, tga.components}, tileSize,
                           settings, false, RasterKindBottomUp);
}
