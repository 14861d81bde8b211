#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class DrawingData;

// The GL texture names of one picture, shared by the images of one file, the
// image definition, their copies, undo snapshots and the clipboard. The
// names are deleted when the last owner goes: at once when a GL context is
// current on the deleting thread, otherwise the next time textures are
// generated or drawn with one current.
class RasterTextureSet {
public:
    // count new names from glGenTextures; nullptr when count is not positive
    // or no GL context is current.
    static std::shared_ptr<RasterTextureSet> generate(int count);

    ~RasterTextureSet();
    RasterTextureSet(const RasterTextureSet&) = delete;
    RasterTextureSet& operator=(const RasterTextureSet&) = delete;

    int size() const { return static_cast<int>(ids_.size()); }
    unsigned id(int i) const { return ids_[static_cast<std::size_t>(i)]; }

private:
    explicit RasterTextureSet(std::vector<unsigned> ids) : ids_(std::move(ids)) {}

    std::vector<unsigned> ids_;
};

// Deletes the names whose last owner went while no context was current.
// Call only with a GL context current.
void flushDeferredTextureDeletes();

// Whether a GL context is current on this thread.
bool glContextCurrent();

// An image definition: one per image file name in a drawing.
struct RasterImageDef {
    int width = 0;
    int height = 0;
    // The full path of the file. It is kept while the file is missing, so a
    // later load finds the file again once it is back.
    std::wstring path;
    // The last load of this known file failed; shownPath then gives the
    // "*NOT FOUND*" text.
    bool missing = false;
    // Why the last load of the file failed ("the file was not found" ...);
    // empty once a load worked. The user hears of each reason once:
    // reportedFailure is the one last told.
    std::wstring failure;
    std::wstring reportedFailure;
    std::shared_ptr<RasterTextureSet> textures;
    int handle = -1; // DXF handle read from a drawing; -1 when created by loading
    bool loaded = false;
    // Tile layout of the image that loaded it.
    int tileCount = 0;
    int tilesPerRow = 0;
    int tileSize = 0;
    int padRight = 0;
    int padBottom = 0;
    int offsetLeft = 0;
    int offsetTop = 0;
    int imageKind = 0;

    // The path as the user sees it: "*NOT FOUND*\" and the file name while
    // the file is missing, else the path.
    std::wstring shownPath(const std::wstring& fileName) const;
};

// Image file name (after the last '/' or '\', case kept) -> definition.
using ImageDefMap = std::map<std::wstring, RasterImageDef>;
// The file name of each image definition handle of a drawing file.
using ImageHandleMap = std::map<int32_t, std::wstring>;

// What decides how the images of one view are loaded and drawn. The
// definitions are a copy of the drawing's; the caller copies them back after
// loading.
struct RasterSettings {
    bool outputRender = false; // the view renders for printing or image export
    bool paperSpace = false;   // the view is a paper-space layout
    bool autoMipmaps = false;  // the GL offers GL_SGIS_generate_mipmap
    bool georeferenced = false; // set by a reader that read a world file
    int tileSize = 0;
    int numComponents = 3; // RASTERNUMC: 0, 1 or 3
    int quality = 2;       // RASTERRQ: 0, 1 or 2
    ImageDefMap imageDefs;
    // The folder of the drawing's file; a relative image path is looked up
    // there first. Empty for a drawing never saved or opened.
    std::wstring drawingFolder;
    bool valid = false; // false when there was no matching view: nothing loads
    std::wstring lastFailure; // why the last loadImageFile failed; empty when it was no fault of the file
};

// The flags of the view the settings are read for.
struct RasterViewFlags {
    bool outputRender = false;
    bool paperSpace = false;
};

// Fills the settings for a view. With no view (null) the view flags and
// valid are cleared and nothing else is filled. Otherwise the flags come from
// the view, the tile size and mipmap flag from the drawing, the definitions
// are copied from imageDefs, and the component count and quality are the
// system variables RASTERNUMC and RASTERRQ.
void readRasterSettings(RasterSettings& settings, const RasterViewFlags* view, const DrawingData& drawing,
                        const ImageDefMap& imageDefs);

// Bytes per texel for the settings' component count: RASTERNUMC 0 and 1
// give one, anything else three.
int rasterComponents(const RasterSettings& settings);
