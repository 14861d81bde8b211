/*
 * Builds picture files from pixel lists that a test holds in memory, so the test can compare what
 * a loader gives back with values it chose itself. The BMP and TGA builders return bytes, which a
 * test can shorten before it writes them; the JPEG and TIFF writers go straight to disk through
 * their library. Pixel lists run row after row without padding, and which row comes first depends
 * on the format. A recorder object takes the place of the program's message and progress services
 * while it exists.
 */
#pragma once

// Small image files written by the tests themselves: BMP and TGA byte by
// byte, TIFF through libtiff and JPEG through libjpeg.

#include "frame_services.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <tiffio.h>

// An ASCII path as the wide string the loaders take.
inline std::wstring wide(const std::string& text)
{
    // Each byte becomes one wide character, so a name with multi-byte letters would come out as
    // several wrong ones.
    return std::wstring(text.begin(), text.end());
}

// The tests fill this by position as r, g, b. BMP and TGA store b, g, r, so their builders swap
// the bytes.
struct Rgb {
    unsigned char r, g, b;
};

// Records message boxes instead of showing them.
class CapturedMessages : public FrameServices {
public:
    // Registered from construction until the destructor hands back null, so the object has to
    // outlive the calls whose messages a test wants to see.
    CapturedMessages() { setFrameServices(this); }
    ~CapturedMessages() override { setFrameServices(nullptr); }
    void messageBox(const std::wstring& text) override { texts.push_back(text); }
    void setProgressPos(int position) override { progress.push_back(position); }

    std::vector<std::wstring> texts;
    std::vector<int> progress;
};

inline void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    // Binary mode keeps a byte 0x0A as it is on platforms that translate line ends. The stream
    // closes when the function returns, so the file is complete for the caller.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<unsigned char> readBytes(const std::string& path)
{
    // A file that cannot be opened gives an empty vector, not an error.
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline void put16(std::vector<unsigned char>& b, unsigned v)
{
    // Low byte first, as BMP and TGA store numbers: 200 = 0x00C8 goes out as C8 00.
    b.push_back(static_cast<unsigned char>(v & 0xFF));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

inline void put32(std::vector<unsigned char>& b, std::uint32_t v)
{
    // Low byte first again. A negative height arrives converted to unsigned, so -2 goes out as FE
    // FF FF FF, which a reader takes back as -2.
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}

// A BMP of the pixels given top row first. bitCount other than 24 writes a
// header only (with enough zero bytes for any row layout); topDown stores a
// negative height and the rows top first.
inline std::vector<unsigned char> bmpBytes(int width, int height, const std::vector<Rgb>& topFirst,
                                           int bitCount = 24, bool topDown = false)
{
    // BMP rows are padded to a multiple of four bytes: 3 pixels of 24 bits take 9 bytes and become
    // 12, 5 pixels take 15 and become 16.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(bitCount) / 8 + 3) / 4 * 4;
    const std::uint32_t dataBytes = rowBytes * static_cast<std::uint32_t>(height);
    std::vector<unsigned char> b{'B', 'M'};
    // 54 is the 14-byte file header plus the 40-byte info header. The same number is written again
    // two fields later as the offset of the pixels.
    put32(b, 54 + dataBytes);
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(width));
    put32(b, static_cast<std::uint32_t>(topDown ? -height : height));
    put16(b, 1);
    put16(b, static_cast<unsigned>(bitCount));
    put32(b, 0);
    put32(b, dataBytes);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, 0);
    put32(b, 0);
    for (int i = 0; i < height; ++i) {
        // With a positive height the bottom row is stored first, so i = 0 takes row height - 1.
        const int row = topDown ? i : height - 1 - i;
        std::uint32_t written = 0;
        if (bitCount == 24) {
            for (int x = 0; x < width; ++x) {
                const Rgb& p = topFirst[static_cast<std::size_t>(row * width + x)];
                b.push_back(p.b);
                b.push_back(p.g);
                b.push_back(p.r);
                written += 3;
            }
        }
        // Pads the row after its 24-bit pixels. For another bitCount nothing has been written yet,
        // so the whole row becomes zeros.
        for (; written < rowBytes; ++written)
            b.push_back(0);
    }
    return b;
}

// A TGA of the pixels given bottom row first (as TGA stores them by default).
inline std::vector<unsigned char> tgaBytes(int width, int height, const std::vector<Rgb>& bottomFirst, int depth = 24,
                                           unsigned char imageType = 2, unsigned char descriptor = 0, unsigned char alpha = 0x80)
{
    // The first 12 of the 18 header bytes. They announce no ID text and no colour map, so the
    // pixels follow right after the descriptor.
    std::vector<unsigned char> b{0, 0, imageType, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put16(b, static_cast<unsigned>(width));
    put16(b, static_cast<unsigned>(height));
    b.push_back(static_cast<unsigned char>(depth));
    b.push_back(descriptor);
    for (const Rgb& p : bottomFirst) {
        b.push_back(p.b);
        b.push_back(p.g);
        b.push_back(p.r);
        if (depth == 32)
            b.push_back(alpha);
    }
    return b;
}

// A JPEG at quality 100 of samples (width x height x components, top row
// first); components 1 (grey), 3 (RGB) or 4 (CMYK).
inline bool writeJpeg(const std::string& path, int width, int height, int components, const std::vector<unsigned char>& samples)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error manager must be in place before jpeg_create_compress, which can already report
    // through it. The standard one ends the process on a fatal error.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    // The defaults depend on in_color_space, so that is set before. The quality call changes
    // tables the defaults set up, so it comes after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The write call advances next_scanline itself, which makes it both loop counter and row
        // index.
        JSAMPROW row = const_cast<unsigned char*>(samples.data()) +
                       static_cast<std::size_t>(info.next_scanline) * static_cast<std::size_t>(width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Finishing still writes to the file, so the file is closed after it.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
    return true;
}

// An 8-bit RGB TIFF in strips of the pixels given top row first.
inline bool writeTiffRgb(const std::string& path, int width, int height, const std::vector<Rgb>& topFirst)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb& p = topFirst[static_cast<std::size_t>(y * width + x)];
            row[static_cast<std::size_t>(x) * 3] = p.r;
            row[static_cast<std::size_t>(x) * 3 + 1] = p.g;
            row[static_cast<std::size_t>(x) * 3 + 2] = p.b;
        }
        TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0);
    }
    // Closing writes the directory with the tags; until then the file cannot be read as a TIFF.
    TIFFClose(tiff);
    return true;
}

// A one-bit TIFF of the pixels given top row first (true = ink, a set bit
// under min-is-white). With tileWidth > 0 it is written in tiles of
// tileWidth x tileLength, else in strips of one row.
inline bool writeTiffBilevel(const std::string& path, int width, int height, const std::vector<bool>& inkTopFirst,
                             int tileWidth = 0, int tileLength = 0, int photometric = PHOTOMETRIC_MINISWHITE)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // One ink list gives the same picture under either photometric: with min-is-black the bits are
    // inverted, so ink is a clear bit.
    const bool setIsInk = photometric == PHOTOMETRIC_MINISWHITE;
    const auto bit = [&](int x, int y) {
        // Tiles at the right and bottom may reach past the picture: 40 pixels in tiles of 16 end
        // with a tile over x 32..47. Positions from 40 on leave their bit clear instead of reading
        // beyond the list.
        if (x >= width || y >= height)
            return false;
        const bool ink = inkTopFirst[static_cast<std::size_t>(y * width + x)];
        return setIsInk ? ink : !ink;
    };
    if (tileWidth > 0) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, static_cast<std::uint32_t>(tileWidth));
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, static_cast<std::uint32_t>(tileLength));
        const int rowBytes = (tileWidth + 7) / 8;
        std::vector<unsigned char> tile(static_cast<std::size_t>(rowBytes * tileLength));
        for (int ty = 0; ty < height; ty += tileLength) {
            for (int tx = 0; tx < width; tx += tileWidth) {
                // The buffer is reused and the loop below can only set bits, so what the previous
                // tile left must be cleared first.
                std::fill(tile.begin(), tile.end(), 0);
                // The leftmost pixel is the highest bit of its byte: x = 9 sets 0x40 in byte 1 of
                // its row.
                for (int y = 0; y < tileLength; ++y)
                    for (int x = 0; x < tileWidth; ++x)
                        if (bit(tx + x, ty + y))
                            tile[static_cast<std::size_t>(y * rowBytes + x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
                TIFFWriteTile(tiff, tile.data(), static_cast<std::uint32_t>(tx), static_cast<std::uint32_t>(ty), 0, 0);
            }
        }
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1);
        std::vector<unsigned char> row(static_cast<std::size_t>((width + 7) / 8));
        for (int y = 0; y < height; ++y) {
            std::fill(row.begin(), row.end(), 0);
            for (int x = 0; x < width; ++x)
                if (bit(x, y))
                    row[static_cast<std::size_t>(x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
            TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0);
        }
    }
    TIFFClose(tiff);
    return true;
}
