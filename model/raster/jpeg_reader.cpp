/*
 * Decodes JPEG files with libjpeg into packed three-byte RGB rows and uploads them with the bottom
 * row first. The outer decoder owns the file handle and clears the buffer on failure, while the
 * inner one drives the library. Library errors come back by longjmp rather than by return values,
 * which limits what may live in the inner function. The row flip defined here is also used by the
 * BMP and PNG readers.
 */
#include "raster_readers.h"

#include "raster_image.h"
#include "raster_tiles.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace {

struct JpegError {
    // Must stay the first member: the library holds a pointer to this part only, and the error
    // exit casts it back to the whole struct.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// The library's error exit: keeps the message and jumps back into the
// decoder, which then gives up.
void jpegErrorExit(j_common_ptr info)
{
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, error->message);
    // libjpeg requires that its error exit does not return to the caller, hence the jump.
    std::longjmp(error->jump, 1);
}

// A file that ends before its picture does is a failure; other warnings
// only count.
void jpegEmitMessage(j_common_ptr info, int level)
{
    // Negative levels are warnings; zero and above are trace messages, which are dropped.
    if (level >= 0)
        return;
    // On a truncated file the library would warn, make up an end marker and fill the rest of the
    // picture, so this one warning is treated as an error.
    if (info->err->msg_code == JWRN_JPEG_EOF)
        jpegErrorExit(info);
    ++info->err->num_warnings;
}

// Everything between setjmp and the jumps back lives in memory the decoder
// state points at; no object here needs a destructor.
bool decodeStream(std::FILE* file, std::vector<unsigned char>& rgb, int& width, int& height, std::wstring* refusal)
{
    jpeg_decompress_struct info;
    JpegError error;
    // Zeroed so that the destroy call after a jump also works when the failure came before the
    // decoder was fully created.
    std::memset(&info, 0, sizeof info);
    error.message[0] = '\0';
    info.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = jpegErrorExit;
    error.pub.emit_message = jpegEmitMessage;
    // Has to come before the first library call that can fail, or the error exit would jump to an
    // unset buffer. The file is left open here for the caller to close.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        std::fprintf(stderr, "JPEG: %s\n", error.message);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);

    // Known only after the decompressor has started. CMYK pictures arrive with four components and
    // are refused.
    const int components = info.output_components;
    if (components != 1 && components != 3) {
        jpeg_destroy_decompress(&info);
        if (refusal)
            *refusal = L"only grey-scale and RGB JPEG files are read";
        return false;
    }
    const std::uint64_t pixels = std::uint64_t(info.output_width) * std::uint64_t(info.output_height);
    if (pixels == 0 || pixels > MaxRasterPixels || !tryResize(rgb, static_cast<std::size_t>(pixels) * 3)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const std::size_t rowWidth = info.output_width;
    // This row belongs to the library's image pool, so it is released with the decoder, on the
    // error path too.
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               static_cast<JDIMENSION>(rowWidth * static_cast<std::size_t>(components)), 1);
    while (info.output_scanline < info.output_height) {
        unsigned char* target = rgb.data() + static_cast<std::size_t>(info.output_scanline) * rowWidth * 3;
        if (jpeg_read_scanlines(&info, row, 1) != 1)
            break;
        const unsigned char* source = row[0];
        if (components == 3) {
            std::memcpy(target, source, rowWidth * 3);
        } else {
            // A grey value is repeated in all three channels: 77 becomes 77, 77, 77.
            for (std::size_t x = 0; x < rowWidth; ++x)
                target[x * 3] = target[x * 3 + 1] = target[x * 3 + 2] = source[x];
        }
    }
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    // If the loop stopped early, the library reports too few lines here and jumps back, so a
    // partial picture counts as a failure.
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

bool decodeJpeg(const std::string& path, std::vector<unsigned char>& rgb, int& width, int& height,
                std::wstring* refusal)
{
    width = 0;
    height = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    // Local sizes keep the caller's width and height at 0 unless the whole decode succeeds.
    int w = 0;
    int h = 0;
    const bool ok = decodeStream(file, rgb, w, h, refusal);
    std::fclose(file);
    if (!ok) {
        rgb.clear();
        return false;
    }
    width = w;
    height = h;
    return true;
}

int flipRowsInPlace(unsigned char* buffer, std::size_t bytesPerRow, int rows)
{
    if (!buffer)
        return 0;
    // Swaps rows from both ends inward: of 5 rows, 0 and 4 then 1 and 3 change places, and the
    // middle one stays.
    for (int k = 0; k < rows / 2; ++k)
        std::swap_ranges(buffer + static_cast<std::size_t>(k) * bytesPerRow,
                         buffer + static_cast<std::size_t>(k + 1) * bytesPerRow,
                         buffer + static_cast<std::size_t>(rows - 1 - k) * bytesPerRow);
    return 1;
}

bool loadJpegTexture(GLTexture& image, const std::string& path, int tileSize, RasterSettings& settings, bool force)
{
    const bool lower = applyWorldFile(image, path, ".jgw", settings, force);
    std::vector<unsigned char> rgb;
    int width = 0;
    int height = 0;
    if (!decodeJpeg(path, rgb, width, height, &settings.lastFailure))
        return false;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    flipRowsInPlace(rgb.data(), rowBytes, height); // bottom row first
    return uploadPixelRows(image, {rgb.data(), rowBytes, width, height, 3}, tileSize, settings, lower,
                           RasterKindJpeg);
}
