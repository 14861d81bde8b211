#pragma once

#include "raster_image_def.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class GLTexture;

// Loading raster images: through the drawing's image definitions, by the
// reader the file's suffix chooses, into the tile textures of a GLTexture.
// Every reader needs a current GL context; paths are UTF-8 and opened as
// given.

// The answers of loadTexture.
enum LoadAnswer : int {
    LoadAnswerMissing = 0,     // a known file failed: its definition is marked missing
    LoadAnswerNotRecorded = 1, // a new file failed: nothing was recorded
    LoadAnswerLoaded = 2,      // loaded, or sharing the definition's textures
};

// The key of an image file in the ImageDefMap: the part of the path after
// its last '/' or '\', case kept.
std::wstring imageFileKey(const std::wstring& path);

// Loads an image through the settings' definitions. A file not yet there is
// read (origin (0, 0), pixel size 1 unless a world file says otherwise) and,
// on success, entered with the image's textures and layout. A definition that
// is not loaded, or any definition with force, is read again from path; a
// failure marks it missing and keeps its path. A loaded definition is shared:
// the image takes its textures and layout and keeps its georeference.
int loadTexture(GLTexture& image, const std::wstring& path, RasterSettings& settings, bool force);

// Loads the picture of an image the drawing already places (read with the
// drawing, inserted before, or a block's): as loadTexture without force, but
// the image keeps its origin, pixel size and turn whatever world file lies
// beside the picture, and the settings' georeferenced flag stays clear.
int loadPlacedTexture(GLTexture& image, const std::wstring& path, RasterSettings& settings);

// Checks the file and the tile size and runs the reader the suffix at the end
// of the name chooses, compared without case: .bmp, .tga, .tif or .tiff,
// .jpg or .jpeg, .png. A kind-3 image with another suffix refills its one-bit tiles; any
// other suffix writes the unsupported-format lines to standard output. Clears
// the settings' georeferenced flag first. Answers whether the image loaded.
// The file an image path names: a relative path (either slash) is taken
// beside the drawing's folder when a file is there, else as it stands;
// backslashes become slashes.
std::wstring resolveImagePath(const std::wstring& path, const std::wstring& drawingFolder);

bool loadImageFile(GLTexture& image, const std::string& path, RasterSettings& settings, bool force);

// The readers. With force set they read no world file and refill the
// image's textures. Each answers whether the picture reached the textures;
// a file of a kind the reader refuses leaves why in settings.lastFailure.
bool loadBmpTexture(GLTexture& image, const std::string& path, int tileSize, RasterSettings& settings, bool force);
bool loadTgaTexture(GLTexture& image, const std::string& path, int tileSize, RasterSettings& settings, bool force);
bool loadJpegTexture(GLTexture& image, const std::string& path, int tileSize, RasterSettings& settings, bool force);
bool loadPngTexture(GLTexture& image, const std::string& path, int tileSize, RasterSettings& settings, bool force);
// Chooses the colour, tiled one-bit or strip one-bit TIFF reader by the
// file's bits per sample and organisation.
bool loadTiffTexture(GLTexture& image, const std::string& path, RasterSettings& settings, bool force);

// A 24-bit bitmap as stored: rows bottom first, blue-green-red, each row
// padded to a multiple of 4 bytes.
struct BmpImage {
    int width = 0;
    int height = 0;
    std::size_t rowBytes = 0;
    std::vector<unsigned char> bits;
};
// Reads an uncompressed 24-bit BMP (top-down files are turned bottom-up).
// Other depths or compressions are refused, refusal (when given) saying
// why; a short or inconsistent file fails.
bool readBmpFile(const std::string& path, BmpImage& out, std::wstring* refusal = nullptr);

// An uncompressed true-colour TGA: rows bottom first, red-green-blue and, for
// 32 bits, alpha.
struct TgaImage {
    int width = 0;
    int height = 0;
    int components = 0; // 3 or 4
    std::vector<unsigned char> pixels;
};
bool readTgaFile(const std::string& path, TgaImage& out);

// Decodes a JPEG into width x height red-green-blue triples, top row first
// (grey-scale copied into all three). Files with other than 1 or 3 output
// components are refused, refusal (when given) saying why; a corrupt or
// truncated file fails and the decoder is released.
bool decodeJpeg(const std::string& path, std::vector<unsigned char>& rgb, int& width, int& height,
                std::wstring* refusal = nullptr);

// Decodes a PNG of any colour type and depth into width x height
// red-green-blue triples, top row first; transparency shows white.
bool decodePng(const std::string& path, std::vector<unsigned char>& rgb, int& width, int& height);

// Swaps row k with row rows - 1 - k; 1, or 0 for a null buffer.
int flipRowsInPlace(unsigned char* buffer, std::size_t bytesPerRow, int rows);

// Decodes a whole TIFF through libtiff's RGBA interface into width x height
// pixels (red in the lowest byte), bottom row first.
bool readTiffRgba(const std::string& path, std::vector<std::uint32_t>& raster, int& width, int& height);

// The last message libtiff reported on this thread (libtiff's handlers only
// record; they never end the program).
std::string lastTiffError();
