/*
 * Turns an image path into a filled texture and keeps one definition per file name, so that images
 * of the same file share texture names and layout. A definition that is already loaded answers
 * without reading the file; otherwise the path is resolved, the file is checked and a reader is
 * chosen by suffix. The reason for a failure travels through the settings into the definition.
 * Placed images use a wrapper that protects their stored position.
 */
#include "raster_readers.h"

#include "frame_services.h"
#include "raster_image.h"
#include "raster_tiles.h"
#include "regular_file.h"
#include "text_convert.h"
#include "utf8_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

std::string toUtf8(const std::wstring& text)
{
    // A character takes at most four bytes in UTF-8, and one more is needed for the terminator.
    std::vector<char> buffer(text.size() * 4 + 1);
    if (wideToNarrow(text.c_str(), buffer.data(), static_cast<int>(buffer.size())) == 0)
        return std::string();
    return std::string(buffer.data());
}

// A quoted path loses its quotes: the first run of characters without one.
std::string unquoted(const std::string& path)
{
    if (path.find('"') == std::string::npos)
        return path;
    // Leading quotes are skipped and the text runs to the next quote, or to the end if there is
    // none: "a b.png" in quotes gives a b.png, and a path of quotes alone gives an empty string.
    const std::size_t start = path.find_first_not_of('"');
    if (start == std::string::npos)
        return std::string();
    const std::size_t end = path.find('"', start);
    return path.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool endsWithNoCase(const std::string& text, const char* suffix)
{
    const std::string s(suffix);
    if (text.size() < s.size())
        return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char a = static_cast<unsigned char>(text[text.size() - s.size() + i]);
        // Only the text is lowered, so the suffix has to be passed in lower case: A.PNG matches
        // .png.
        if (std::tolower(a) != static_cast<unsigned char>(s[i]))
            return false;
    }
    return true;
}

// The tile layout between an image and its definition, either way.
template <class From, class To>
void copyLayout(const From& from, To& to)
{
    // Both types must have these fields under the same names. The texture names are not part of
    // the layout, so callers have to set them separately to keep the two matching.
    to.width = from.width;
    to.height = from.height;
    to.tileCount = from.tileCount;
    to.tilesPerRow = from.tilesPerRow;
    to.tileSize = from.tileSize;
    to.padRight = from.padRight;
    to.padBottom = from.padBottom;
    to.offsetLeft = from.offsetLeft;
    to.offsetTop = from.offsetTop;
    to.imageKind = from.imageKind;
}

} // namespace

// The folder is dropped, so C:\a\plan.png and D:\b\plan.png both give plan.png and share one
// definition.
std::wstring imageFileKey(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L"/\\");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring resolveImagePath(const std::wstring& path, const std::wstring& drawingFolder)
{
    std::wstring slashed = path;
    std::replace(slashed.begin(), slashed.end(), L'\\', L'/');
    // A leading slash or a colon as second character counts as absolute, as in /x/a.png or
    // C:/x/a.png.
    const bool absolute = !slashed.empty() && (slashed.front() == L'/' || (slashed.size() > 1 && slashed[1] == L':'));
    if (absolute || drawingFolder.empty())
        return slashed;
    std::error_code error;
    const std::filesystem::path beside = pathFromWide(drawingFolder) / pathFromWide(slashed);
    // The error_code form does not throw; an unreadable folder simply counts as no file there, and
    // the path is returned relative as it was.
    if (std::filesystem::is_regular_file(beside, error))
        return wideFromPath(beside.lexically_normal());
    return slashed;
}

int loadTexture(GLTexture& image, const std::wstring& path, RasterSettings& settings, bool force)
{
    const std::wstring key = imageFileKey(path);
    image.fileName = key;
    // The definition keeps the path as given; only the read looks elsewhere.
    const std::string narrowPath = toUtf8(resolveImagePath(path, settings.drawingFolder));

    const auto it = settings.imageDefs.find(key);
    if (it == settings.imageDefs.end()) {
        // Set before the read so that a world file can still replace these defaults.
        image.originX = 0.0;
        image.originY = 0.0;
        image.pixelSizeX = 1.0;
        image.pixelSizeY = 1.0;
        // Names the image holds belong to another file: never refill them.
        image.textures.reset();
        if (!loadImageFile(image, narrowPath, settings, force)) {
            image.loaded = false;
            // Nothing is recorded for a file that was never loaded, so the next call starts from
            // here again.
            return LoadAnswerNotRecorded;
        }
        RasterImageDef def;
        def.path = path;
        def.textures = image.textures;
        copyLayout(image, def);
        def.handle = -1;
        def.loaded = true;
        settings.imageDefs[key] = def;
        image.loaded = true;
        return LoadAnswerLoaded;
    }

    // A reference into the map, so the changes below go straight into the settings' definitions.
    RasterImageDef& def = it->second;
    if (!def.loaded || force) {
        // Refill the file's shared names, so every image of it sees the
        // picture; without any the reader makes new ones.
        image.textures = def.textures;
        if (!loadImageFile(image, narrowPath, settings, force)) {
            image.loaded = false;
            def.missing = true;
            // With loaded cleared the next call tries the file again even without force. The path
            // and the texture names of the definition are kept for that.
            def.loaded = false;
            def.failure = settings.lastFailure;
            return LoadAnswerMissing;
        }
        image.loaded = true;
        def.path = path;
        def.missing = false;
        def.failure.clear();
        // Forgetting the reported reason lets the same failure be told again if the file breaks
        // later.
        def.reportedFailure.clear();
        def.textures = image.textures;
        copyLayout(image, def);
        def.handle = image.defHandle;
        def.loaded = true;
        return LoadAnswerLoaded;
    }

    // The layout comes from the definition, so the names must too.
    image.textures = def.textures;
    // Here the copy runs from the definition to the image; no file is read.
    copyLayout(def, image);
    return LoadAnswerLoaded;
}

// loadTexture can change the placement in two ways, by the defaults for an unknown file and by a
// world file. The five values are therefore saved first and put back whatever the answer is.
int loadPlacedTexture(GLTexture& image, const std::wstring& path, RasterSettings& settings)
{
    // A world file only places a picture as it is inserted; the drawing's
    // stored placement wins over it from then on.
    const double originX = image.originX;
    const double originY = image.originY;
    const double pixelSizeX = image.pixelSizeX;
    const double pixelSizeY = image.pixelSizeY;
    const double rotation = image.rotation;
    const int answer = loadTexture(image, path, settings, false);
    image.originX = originX;
    image.originY = originY;
    image.pixelSizeX = pixelSizeX;
    image.pixelSizeY = pixelSizeY;
    image.rotation = rotation;
    // The placement is the stored one again, so the flag of a world file must not outlast this
    // call.
    settings.georeferenced = false;
    return answer;
}

bool loadImageFile(GLTexture& image, const std::string& givenPath, RasterSettings& settings, bool force)
{
    const std::string path = unquoted(givenPath);
    settings.lastFailure.clear();
    std::FILE* probe = nullptr;
    // Opened only to find out whether it can be read and why not; the handle is closed at once and
    // the readers open the path themselves.
    const RegularFileOpen opened = openRegularFile(path, probe);
    if (opened != RegularFileOpen::Opened) {
        settings.lastFailure = regularFileFailure(opened);
        return false;
    }
    std::fclose(probe);
    // Fails with lastFailure still empty, since the file is not to blame. The same goes for the
    // texture size check below.
    if (!glContextCurrent())
        return false;
    if (settings.tileSize > maxTextureSize()) {
        frameServices().messageBox(L"ERROR: OpenGL texture size of graphics card is too small and is not supported!");
        return false;
    }
    settings.georeferenced = false;

    // The reader by the suffix; each fails on a file it cannot decode, or
    // says why it refused one.
    const auto decoded = [&](bool loaded, const wchar_t* kind) {
        // The general reason is added only when the reader gave none, so a specific one, such as
        // the refusal of a compressed BMP, is kept. Without a context the file is not blamed.
        if (!loaded && glContextCurrent() && settings.lastFailure.empty())
            settings.lastFailure = std::wstring(L"the file cannot be decoded as ") + kind;
        return loaded;
    };
    if (endsWithNoCase(path, ".bmp"))
        return decoded(loadBmpTexture(image, path, settings.tileSize, settings, force), L"BMP");
    if (endsWithNoCase(path, ".tga"))
        return decoded(loadTgaTexture(image, path, settings.tileSize, settings, force), L"TGA");
    if (endsWithNoCase(path, ".tif") || endsWithNoCase(path, ".tiff"))
        return decoded(loadTiffTexture(image, path, settings, force), L"TIFF");
    if (endsWithNoCase(path, ".jpg") || endsWithNoCase(path, ".jpeg"))
        return decoded(loadJpegTexture(image, path, settings.tileSize, settings, force), L"JPEG");
    if (endsWithNoCase(path, ".png"))
        return decoded(loadPngTexture(image, path, settings.tileSize, settings, force), L"PNG");

    // Reached only when no suffix matched: images of this kind are set up again from their own
    // stored sizes, with no pixel data passed.
    if (image.imageKind == RasterKindModuleBits)
        return image.loadBilevelTiles(nullptr, image.tileSize, image.width, image.height, settings, nullptr, force);
    settings.lastFailure = L"only BMP, TGA, TIFF, JPEG and PNG files are read";
    std::printf("Texture Loader: \n\tTexture file: %s\n", path.c_str());
    std::printf("\tUnsupported texture file format ! Only .BMP, .TGA, .TIF, .JPG and .PNG !\n");
    if (path.find('.') == std::string::npos)
        std::printf("Texture Loader: \n\tTexture seems to have white spaces\n");
    std::fflush(stdout);
    return false;
}
