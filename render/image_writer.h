#pragma once

#include <string>

class QByteArray;
class QImage;

// The MIME type of an image path: "image/" and the text after the last "."
// (the whole path when there is none), lower-cased, with "jpg" read as
// "jpeg" and "tif" as "tiff".
std::wstring imageMimeType(const std::wstring& path);

// The index of the encoder for the MIME type among the ones this program
// writes (BMP, JPEG, GIF, TIFF, PNG); -1 when there is none. Exact match.
int getEncoderClsid(const std::wstring& mimeType);

// Writes the image in the format of the MIME type. On failure (no encoder,
// the file can't be written) returns false with an "Error: " text naming
// the file, and leaves no file behind; an existing file is then untouched.
bool writeImageFile(const QImage& image, const std::wstring& path, const std::wstring& mimeType,
                    std::wstring& error);

// The image in the format of the MIME type, as its file holds it; false
// when there is no encoder or the encoder failed. Any thread.
bool encodeImage(const QImage& image, const std::wstring& mimeType, QByteArray& bytes);

// Writes encoded bytes as the file, as writeImageFile does.
bool writeEncodedImage(const QByteArray& bytes, const std::wstring& path, std::wstring& error);

// The "Error: " text for a picture of the file that could not be made.
std::wstring imageFileError(const std::wstring& path);
