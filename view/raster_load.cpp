/*
 * Loads a picture file into a new image entity and words the message for a failed load. The
 * drawing's settings go into a RasterSettings, the loader works with that, and its results return
 * to the drawing only after success. A failed load leaves its reason in rasterFailure, which
 * rasterReadFailedMessage can add to its text.
 */
#include "raster_load.h"

#include "drawing_data.h"
#include "my_view.h"
#include "pooled_entity.h"
#include "raster_image.h"
#include "raster_readers.h"

#include <cwctype>

EntityHandle<GLTexture> loadRasterImage(CMyView& view, const std::wstring& path, bool& georeferenced)
{
    georeferenced = false;
    view.rasterFailure.clear();
    if (!view.frame || !view.drawing)
        return nullptr;
    auto image = makePooledEntity<GLTexture>();
    image->selected = false;
    image->erased = false;
    view.applyCurrentSettings(*image);

    RasterViewFlags flags;
    flags.outputRender = view.outputMode;
    flags.paperSpace = view.isLayout && view.paperSpaceActive;
    RasterSettings settings;
    readRasterSettings(settings, view.isActiveViewOfFrame() ? &flags : nullptr, *view.drawing,
                       view.drawing->imageDefs);
    // Leaves rasterFailure empty, so the message then has no reason to add.
    if (!settings.valid)
        return nullptr;
    // Must come before loadTexture, whose GL work needs a context.
    const ContextGuard context(*view.window);
    if (loadTexture(*image, path, settings, false) != LoadAnswerLoaded || !image->loaded) {
        view.rasterFailure = settings.lastFailure;
        return nullptr;
    }
    view.drawing->imageDefs = settings.imageDefs;
    georeferenced = settings.georeferenced;
    return image;
}

std::wstring rasterReadFailedMessage(const std::wstring& path, const std::wstring& reason)
{
    std::wstring message = L"Error: Raster image file \"" + path + L"\" cannot be read!";
    if (reason.empty())
        return message;
    std::wstring sentence = reason;
    // The reason is not empty here, so a first character exists: "bad header" becomes "Bad
    // header."
    sentence[0] = static_cast<wchar_t>(std::towupper(sentence[0]));
    return message + L" " + sentence + L".";
}
