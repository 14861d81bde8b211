/*
 * Loads an image file, adds it to the active space and makes it the temporary entity, for direct
 * callers and for the installed service alike.
 */
#include "raster_insertion.h"

#include "app_state.h"
#include "command_output.h"
#include "drawing_data.h"
#include "my_view.h"
#include "raster_image.h"
#include "raster_load.h"

GLTexture* insertRasterFile(CMyView& view, const std::wstring& path)
{
    EntitySpace* space = view.activeSpace();
    bool georeferenced = false;
    EntityHandle<GLTexture> image = space ? loadRasterImage(view, path, georeferenced) : nullptr;
    if (!image) {
        if (space && view.frame)
            commandOutput().echoMessage(rasterReadFailedMessage(path, view.rasterFailure));
        return nullptr;
    }
    if (georeferenced)
        image->setOutlineFromGeoreference();
    const int32_t id = image->id;
    AddEntity(*space, image);
    auto* added = static_cast<GLTexture*>(FindEntity(*space, id));
    appState().tempEntity = added;
    // The id counter moves on only once the image is found in the space, so a failed add uses up
    // no id.
    if (added)
        ++space->nextId;
    return added;
}

// The leading :: picks the free function; without it this method would call itself.
void QueuedRasterInsertion::insertRasterFile(CMyView& view, const std::wstring& path)
{
    ::insertRasterFile(view, path);
}

void installRasterInsertion()
{
    // Static, because the registered pointer must outlive this call.
    static QueuedRasterInsertion service;
    setRasterInsertion(&service);
}
