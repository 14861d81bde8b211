/*
 * Turns a QImage into the bytes of an image file and stores them on disk. The MIME type selects an
 * entry of the encoder table, which leads either to Qt's image writer or to the giflib path.
 * Encoding finishes in memory before the target file is opened, so an encoding failure doesn't
 * touch the disk. The two halves can also be called separately, encodeImage first and
 * writeEncodedImage with its bytes.
 */
#include "image_writer.h"

#include <gif_lib.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QString>

#include <array>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <vector>

namespace {

struct Encoder {
    const wchar_t* mime;
    const char* qtFormat; // null: written through giflib
};

// getEncoderClsid returns positions in this table and encodeImage indexes it with them.
constexpr std::array<Encoder, 5> encoders{{
    {L"image/bmp", "bmp"},
    {L"image/jpeg", "jpeg"},
    {L"image/gif", nullptr},
    {L"image/tiff", "tiff"},
    {L"image/png", "png"},
}};

// giflib takes a return value other than length as a failed write. UserData is the byte array
// given to EGifOpen.
int appendToBuffer(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

// Quantises to 256 colours and encodes one frame into bytes.
bool encodeGif(const QImage& source, QByteArray& out)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    if (image.isNull())
        return false;
    const auto w = static_cast<unsigned>(image.width());
    const auto h = static_cast<unsigned>(image.height());
    const std::size_t count = static_cast<std::size_t>(w) * h;
    std::vector<GifByteType> red, green, blue;
    try {
        red.resize(count);
        green.resize(count);
        blue.resize(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (unsigned y = 0; y < h; ++y) {
        // Rows are fetched one by one because QImage pads each to a multiple of four bytes: at
        // width 3 a row holds 9 bytes of colour but takes 12. The three planes have no padding.
        const uchar* row = image.constScanLine(static_cast<int>(y));
        const std::size_t base = static_cast<std::size_t>(y) * w;
        for (unsigned x = 0; x < w; ++x) {
            red[base + x] = row[3 * x];
            green[base + x] = row[3 * x + 1];
            blue[base + x] = row[3 * x + 2];
        }
    }
    // giflib frees the raster and the colour map with the file.
    auto* raster = static_cast<GifByteType*>(std::malloc(count));
    if (!raster)
        return false;
    GifColorType palette[256];
    // Passed in as the most colours allowed; the quantiser writes back how many it used.
    int paletteSize = 256;
    if (GifQuantizeBuffer(w, h, &paletteSize, red.data(), green.data(), blue.data(), raster, palette) != GIF_OK) {
        std::free(raster);
        return false;
    }
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendToBuffer, &error);
    if (!gif) {
        std::free(raster);
        return false;
    }
    gif->SWidth = static_cast<GifWord>(w);
    gif->SHeight = static_cast<GifWord>(h);
    gif->SColorResolution = 8;
    gif->SBackGroundColor = 0;
    // The full 256 entries are used instead of paletteSize, since giflib accepts only powers of
    // two here.
    gif->SColorMap = GifMakeMapObject(256, palette);
    SavedImage* frame = GifMakeSavedImage(gif, nullptr);
    if (!gif->SColorMap || !frame) {
        // The raster isn't attached to the frame yet, so closing the file would not free it.
        std::free(raster);
        EGifCloseFile(gif, &error);
        return false;
    }
    frame->ImageDesc.Left = 0;
    frame->ImageDesc.Top = 0;
    frame->ImageDesc.Width = static_cast<GifWord>(w);
    frame->ImageDesc.Height = static_cast<GifWord>(h);
    frame->ImageDesc.Interlace = false;
    // Without a map of its own the frame uses the screen's colour map.
    frame->ImageDesc.ColorMap = nullptr;
    frame->RasterBits = raster;
    return EGifSpew(gif) == GIF_OK; // closes the file
}

} // namespace

std::wstring imageMimeType(const std::wstring& path)
{
    // "plan.TIF" gives "image/tiff". The result may name a type without an encoder, which
    // getEncoderClsid then answers with -1.
    const std::size_t dot = path.rfind(L'.');
    std::wstring ext = dot == std::wstring::npos ? path : path.substr(dot + 1);
    for (wchar_t& c : ext)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    if (ext == L"jpg")
        ext = L"jpeg";
    else if (ext == L"tif")
        ext = L"tiff";
    return L"image/" + ext;
}

int getEncoderClsid(const std::wstring& mimeType)
{
    for (std::size_t i = 0; i < encoders.size(); ++i)
        if (mimeType == encoders[i].mime)
            return static_cast<int>(i);
    return -1;
}

std::wstring imageFileError(const std::wstring& path)
{
    return L"Error: can't write the image file \"" + path + L"\"!";
}

bool encodeImage(const QImage& image, const std::wstring& mimeType, QByteArray& bytes)
{
    bytes.clear();
    const int index = getEncoderClsid(mimeType);
    if (index < 0 || image.isNull())
        return false;
    const Encoder& encoder = encoders[static_cast<std::size_t>(index)];
    if (!encoder.qtFormat)
        return encodeGif(image, bytes);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, encoder.qtFormat);
    // Conversion to RGB888 drops any alpha channel, so each format receives plain colour.
    return writer.write(image.convertToFormat(QImage::Format_RGB888));
}

bool writeEncodedImage(const QByteArray& bytes, const std::wstring& path, std::wstring& error)
{
    error.clear();
    // QSaveFile writes beside the target and renames only on success.
    QSaveFile file(QString::fromStdWString(path));
    // A short write counts as failure too, and commit, which puts the file in place, is reached
    // only after a complete one.
    bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    written = written && file.commit();
    if (!written) {
        file.cancelWriting();
        error = imageFileError(path);
    }
    return written;
}

bool writeImageFile(const QImage& image, const std::wstring& path, const std::wstring& mimeType,
                    std::wstring& error)
{
    QByteArray bytes;
    // Encoding comes first, so a failure here leaves an existing file as it was.
    if (!encodeImage(image, mimeType, bytes)) {
        error = imageFileError(path);
        return false;
    }
    return writeEncodedImage(bytes, path, error);
}
