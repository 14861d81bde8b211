/*
 * Manages the lifetime of shared GL texture names and fills the raster settings of a view. Names
 * whose last owner goes without a current GL context are parked in a list guarded by a mutex, and
 * the next flush, which also runs before new names are generated, deletes them.
 */
#include "raster_image_def.h"

#include "drawing_data.h"
#include "system_variables.h"

#include <GL/gl.h>

#include <mutex>

namespace {

// Created on first use, so it does not depend on the initialisation order of other source files.
std::mutex& deferredMutex()
{
    static std::mutex m;
    return m;
}

std::vector<unsigned>& deferredNames()
{
    static std::vector<unsigned> names;
    return names;
}

} // namespace

bool glContextCurrent()
{
    // Without a current context the GL dispatch answers every call with
    // nothing, so there is no version string.
    return glGetString(GL_VERSION) != nullptr;
}

void flushDeferredTextureDeletes()
{
    std::vector<unsigned> names;
    {
        // The lock covers only the swap. Names parked by another thread afterwards wait for the
        // next flush, and no GL call runs under the lock.
        std::lock_guard<std::mutex> lock(deferredMutex());
        names.swap(deferredNames());
    }
    if (!names.empty())
        glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
}

std::shared_ptr<RasterTextureSet> RasterTextureSet::generate(int count)
{
    if (count <= 0 || !glContextCurrent())
        return nullptr;
    flushDeferredTextureDeletes();
    std::vector<unsigned> ids(static_cast<std::size_t>(count), 0u);
    glGenTextures(count, ids.data());
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<RasterTextureSet>(new RasterTextureSet(std::move(ids)));
}

RasterTextureSet::~RasterTextureSet()
{
    if (ids_.empty())
        return;
    if (glContextCurrent()) {
        glDeleteTextures(static_cast<GLsizei>(ids_.size()), ids_.data());
        return;
    }
    // Without a context a GL delete would do nothing and the names would leak, so they are handed
    // on to the next flush.
    std::lock_guard<std::mutex> lock(deferredMutex());
    auto& names = deferredNames();
    names.insert(names.end(), ids_.begin(), ids_.end());
}

std::wstring RasterImageDef::shownPath(const std::wstring& fileName) const
{
    return missing ? L"*NOT FOUND*\\" + fileName : path;
}

void readRasterSettings(RasterSettings& settings, const RasterViewFlags* view, const DrawingData& drawing,
                        const ImageDefMap& imageDefs)
{
    if (!view) {
        settings.outputRender = false;
        settings.paperSpace = false;
        settings.valid = false;
        return;
    }
    settings.outputRender = view->outputRender;
    settings.paperSpace = view->paperSpace;
    settings.imageDefs = imageDefs;
    settings.drawingFolder = drawing.fileFolder;
    settings.autoMipmaps = drawing.autoMipmaps;
    settings.tileSize = drawing.rasterTileSize;
    settings.numComponents = GetSysVar(L"RASTERNUMC").intValue;
    settings.quality = GetSysVar(L"RASTERRQ").intValue;
    settings.valid = true;
}

int rasterComponents(const RasterSettings& settings)
{
    return settings.numComponents == 0 || settings.numComponents == 1 ? 1 : 3;
}
