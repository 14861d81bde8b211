/*
 * Decodes PNG files through libpng's simplified API into packed RGB rows and uploads them with the
 * bottom row first. The decoder reports a size of 0 by 0 on failure, and the loader applies the
 * world file before it decodes.
 */
#include "raster_readers.h"

#include "raster_image.h"
#include "raster_tiles.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

bool decodePng(const std::string& path, std::vector<unsigned char>& rgb, int& width, int& height)
{
    width = 0;
    height = 0;
    png_image png;
    std::memset(&png, 0, sizeof png);
    // The library refuses a png_image whose version is not set before the first call.
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return false;
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it.
    png.format = PNG_FORMAT_RGB;
    const std::uint64_t pixels = std::uint64_t(png.width) * std::uint64_t(png.height);
    if (pixels == 0 || pixels > MaxRasterPixels || !tryResize(rgb, PNG_IMAGE_SIZE(png))) {
        png_image_free(&png);
        return false;
    }
    // Transparent pixels show the white of the paper.
    const png_color white{255, 255, 255};
    // A row stride of 0 means packed rows, top row first, matching the width * 3 the loader uses
    // for its flip.
    if (!png_image_finish_read(&png, &white, rgb.data(), 0, nullptr)) {
        std::fprintf(stderr, "PNG: %s\n", png.message);
        png_image_free(&png);
        rgb.clear();
        return false;
    }
    width = static_cast<int>(png.width);
    height = static_cast<int>(png.height);
    return true;
}

bool loadPngTexture(GLTexture& image, const std::string& path, int tileSize, RasterSettings& settings, bool force)
{
    const bool lower = applyWorldFile(image, path, ".pgw", settings, force);
    std::vector<unsigned char> rgb;
    int width = 0;
    int height = 0;
    if (!decodePng(path, rgb, width, height))
        return false;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    flipRowsInPlace(rgb.data(), rowBytes, height); // bottom row first
    return uploadPixelRows(image, {rgb.data(), rowBytes, width, height, 3}, tileSize, settings, lower,
                           RasterKindBottomUp);
}
