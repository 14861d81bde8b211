/*
 * Turns the proxies that modules fill in into entities of the drawing. Each add function works on
 * the UI thread: it makes an entity, gives it attributes, copies the geometry, refreshes grips and
 * extent, hands it to putEntity and, where there is a proxy, binds that to the result. Lines,
 * points and raster images take the current layer and go straight into the space, while polylines,
 * block references and text take the working attributes and may go onto the pending list instead.
 * The update functions at the end change vertices of polylines already in the space. Without a
 * target drawing nothing happens and the caller's proxy stays as it was.
 */
#include "tarvex_db.h"

#include "block_ref.h"
#include "drawing_data.h"
#include "entity_to_proxy.h"
#include "fixed_text.h"
#include "gl_context_guard.h"
#include "line.h"
#include "my_view.h"
#include "point_entity.h"
#include "polyline.h"
#include "polyline3d.h"
#include "pooled_entity.h"
#include "proxy_context.h"
#include "proxy_write_back.h"
#include "raster_image.h"
#include "text.h"

#include <functional>
#include <memory>

namespace {

// Runs work on the UI thread with the drawing the modules act on; nothing
// when there is none.
void onUiThreadWithTarget(const std::function<void(const ProxyTarget&)>& work)
{
    // The target lives inside the lambda, so the work may use it only during the call. Callers
    // capture their own parameters by reference, which relies on runOnUiThread not returning
    // before the work is done.
    runOnUiThread([&] {
        ProxyTarget target;
        if (proxyTarget(target))
            work(target);
    });
}

// The drawing's current layer: its colour, shown flag and width, all ByLayer.
void applyCurrentLayer(mmObject& entity, const DrawingData& drawing)
{
    entity.layerId = drawing.currentLayer;
    auto it = drawing.layers.find(drawing.currentLayer);
    // For a layer id missing from the table the entity keeps that id, and its colour, visibility
    // and width stay as they were made.
    if (it == drawing.layers.end())
        return;
    // The colour and width in effect are stored apart from the settings: color and lineWeight hold
    // the layer's values, while 256 and -1 in the settings say that they come from the layer.
    entity.color = it->second.color;
    entity.colorSetting = 256;
    entity.shown = it->second.shown;
    entity.lineWeight = it->second.lineWidth;
    entity.lineWeightSetting = -1;
}

// Into the space at once (next id, announced to the modules) or onto the
// pending graphics list with id -1.
void putEntity(const EntityPtr& entity, bool pending, const ProxyTarget& target)
{
    entity->selected = false;
    entity->erased = false;
    if (pending) {
        // Every pending entity has the same id -1, so it can't be told apart by id; the
        // addTempObjectExtData functions address it by its position in this list. The early return
        // also skips the undo step and the announcement.
        entity->id = -1;
        target.drawing->pendingModuleGraphics.push_back(entity);
        return;
    }
    // The id is set before the entity is added, so the space, the undo step and the announcement
    // all see the same one.
    entity->id = target.space->nextEntityId();
    AddEntity(*target.space, entity);
    pushEntityUndo(target.drawing->undo, *entity, true, target.glyphs, target.greyLevel);
    noteAddedByModule(*target.drawing, entity->id);
}

// The proxy now stands for the new entity, opened for write.
void bindProxy(TvDbObject& proxy, const mmObject& entity, const DrawingData& drawing)
{
    // Must run after putEntity, which assigns the id copied here; for a pending entity objectId
    // becomes -1. The colour handed back is the setting, so an entity coloured by its layer shows
    // 256 and not the layer's own colour.
    proxy.openMode = 1;
    proxy.objectId = entity.id;
    fillLayerName(proxy, entity.layerId, drawing);
    proxy.lineWeight = entity.lineWeight;
    proxy.color = entity.colorSetting;
    proxy.erased = false;
    proxy.type = entity.typeCode;
}

// Call it once the vertices, text or scale are final and before putEntity, so that the entity
// enters the drawing with grips and extent that match its geometry.
void finishGeometry(mmObject& entity)
{
    entity.updateGrips();
    entity.updateExtent();
}

// An entity of the proxy's points on the current layer, into the space.
template <class Entity, class Proxy>
void addOnCurrentLayer(Proxy& proxy)
{
    onUiThreadWithTarget([&](const ProxyTarget& target) {
        auto entity = makePooledEntity<Entity>();
        applyCurrentLayer(*entity, *target.drawing);
        copyVertices(entity->vertices, proxy.points);
        finishGeometry(*entity);
        putEntity(entity, false, target);
        bindProxy(proxy, *entity, *target.drawing);
    });
}

// Shared by the 2D and 3D polylines, which differ here just in the entity and proxy classes. With
// moduleGraphics set, the entity is marked extensionCreated, and entityToProxy then returns null
// for it.
template <class Entity, class Proxy>
void addPolylineOf(Proxy* proxy, bool pending, bool moduleGraphics)
{
    if (proxy == nullptr)
        return;
    onUiThreadWithTarget([&](const ProxyTarget& target) {
        auto polyline = makePooledEntity<Entity>();
        applyWorkingAttributes(*polyline);
        polyline->extensionCreated = moduleGraphics;
        copyVertices(polyline->vertices, proxy->points);
        polyline->bulges = proxy->bulges;
        polyline->closed = proxy->closed;
        finishGeometry(*polyline);
        putEntity(polyline, pending, target);
        bindProxy(*proxy, *polyline, *target.drawing);
    });
}

// A vertex of a 2D or 3D polyline moved, or appended with bulge 0 for an
// index outside the vertices.
void updatePolylineVertex(int id, int index, const mmPoint& point)
{
    onUiThreadWithTarget([&](const ProxyTarget& target) {
        mmObject* entity = FindEntity(*target.space, id);
        // The type check has to precede the cast to mmPolyline; an id that belongs to another kind
        // of entity is ignored.
        if (entity == nullptr ||
            (entity->typeCode != EntityTypePolyline && entity->typeCode != EntityType3DPolyline))
            return;
        auto& polyline = static_cast<mmPolyline&>(*entity);
        // With 4 vertices, index 3 replaces the last one, while 4 or -1 appends a fifth. The added
        // bulge goes with the new vertex; a replaced vertex keeps the bulge it had.
        if (index < 0 || index >= polyline.vertices.count) {
            polyline.addPoint(point);
            polyline.bulges.push_back(0.0);
        } else {
            polyline.vertices[index] = point;
        }
        finishGeometry(polyline);
        target.view->requestRegen();
    });
}

} // namespace

void addLine(TvDbLine* proxy)
{
    // A line needs both end points, so a proxy with fewer than 2 is ignored and stays unbound.
    if (proxy == nullptr || proxy->points.count < 2)
        return;
    addOnCurrentLayer<mmLine>(*proxy);
}

void addPoint(TvDbPoint* proxy)
{
    if (proxy == nullptr)
        return;
    addOnCurrentLayer<mmPointObj>(*proxy);
}

void addRasterImage(TvDbRasterImage* proxy)
{
    if (proxy == nullptr)
        return;
    onUiThreadWithTarget([&](const ProxyTarget& target) {
        auto image = makePooledEntity<GLTexture>();
        applyCurrentLayer(*image, *target.drawing);
        copyVertices(image->vertices, proxy->points);
        image->originX = proxy->originX;
        image->originY = proxy->originY;
        image->width = proxy->width;
        image->height = proxy->height;
        image->pixelSizeX = proxy->pixelSizeX;
        image->pixelSizeY = proxy->pixelSizeY;
        image->offsetLeft = proxy->offsetX;
        image->offsetTop = proxy->offsetY;
        image->tileSize = proxy->tileSize;
        image->tilesPerRow = proxy->tilesPerRow;
        image->tileCount = proxy->tileCount;
        {
            // Loading the tiles needs a current GL context. The inner block ends the guard right
            // after loading, so a context it made current is released before the entity is added
            // and announced.
            GlContextGuard guard(*target.view);
            RasterSettings settings;
            RasterViewFlags flags{target.outputMode, target.view->isLayout};
            readRasterSettings(settings, &flags, *target.drawing, target.drawing->imageDefs);
            image->loadBilevelTiles(proxy->tiles, proxy->tileSize, proxy->width, proxy->height, settings, nullptr,
                                    false);
        }
        image->fileName = readFixed(proxy->fileName);
        finishGeometry(*image);
        putEntity(image, false, target);
        bindProxy(*proxy, *image, *target.drawing);
    });
}

void addPolyline(TvDb2DPolyline* proxy, bool pending, bool moduleGraphics)
{
    addPolylineOf<mmPolyline>(proxy, pending, moduleGraphics);
}

void add3DPolyline(TvDbPolyline* proxy, bool pending, bool moduleGraphics)
{
    addPolylineOf<mm3DPolyline>(proxy, pending, moduleGraphics);
}

void addBlockRef(TvDbBlockRef* proxy, bool pending, bool moduleGraphics)
{
    if (proxy == nullptr)
        return;
    onUiThreadWithTarget([&](const ProxyTarget& target) {
        auto ref = makePooledEntity<mmBlockRef>();
        // An unknown block id ends the call before anything is added, and the proxy stays unbound.
        if (!ref->setBlockById(proxy->blockId, target.space->blocks, target.glyphs, target.greyLevel))
            return;
        applyWorkingAttributes(*ref);
        ref->extensionCreated = moduleGraphics;
        copyVertices(ref->vertices, proxy->points);
        ref->setRotation(proxy->rotation, true, target.glyphs, target.greyLevel);
        ref->setScale(proxy->scaleX, proxy->scaleY, target.glyphs, target.greyLevel);
        finishGeometry(*ref);
        putEntity(ref, pending, target);
        bindProxy(*proxy, *ref, *target.drawing);
        // The caller chooses the block by id; the name is filled in from the block that was found,
        // cut to 254 characters.
        copyToFixed(proxy->blockName, ref->blockName, 254);
    });
}

void addText(TvDbText* proxy, bool pending, bool moduleGraphics)
{
    // The count and the vector are separate members, so both are checked before element 0 is read.
    // That first point is the insertion point; further points are ignored.
    if (proxy == nullptr || proxy->points.count < 1 || proxy->points.points.empty())
        return;
    onUiThreadWithTarget([&](const ProxyTarget& target) {
        auto text = makePooledEntity<mmText>();
        applyWorkingAttributes(*text);
        text->extensionCreated = moduleGraphics;
        text->addPoint(proxy->points.points[0]);
        text->setText(readFixed(proxy->text), target.glyphs, target.greyLevel);
        text->setHeight(proxy->height, target.glyphs, target.greyLevel);
        text->setRotation(proxy->rotation, target.glyphs, target.greyLevel);
        finishGeometry(*text);
        // Marked while it is announced, so that a handler cannot open it.
        proxy->openMode = 1;
        text->openMode = 1;
        putEntity(text, pending, target);
        bindProxy(*proxy, *text, *target.drawing);
        // The measured extent and text length go back to the proxy, so a module can tell how much
        // room the text takes without opening it again.
        proxy->extMinX = text->extent.minX;
        proxy->extMinY = text->extent.minY;
        proxy->extMaxX = text->extent.maxX;
        proxy->extMaxY = text->extent.maxY;
        proxy->textLength = text->textLength;
        // Ends the mark on the entity alone; the proxy stays open for write.
        text->openMode = 0;
    });
}

// Takes a flat x, y array in place of a proxy; count is the number of doubles, not of points. A
// count of 7 uses 6 doubles and gives 3 vertices with z 0, and a null array gives none. The
// polyline is always put on the pending list as module graphics, so id receives -1.
void addPolylineExt(const double* coordinates, int count, int& id, std::int32_t)
{
    onUiThreadWithTarget([&](const ProxyTarget& target) {
        auto polyline = makePooledEntity<mmPolyline>();
        applyWorkingAttributes(*polyline);
        polyline->extensionCreated = true;
        // An odd count leaves the last double out: pairs only.
        const int doubles = coordinates != nullptr && count > 0 ? count - count % 2 : 0;
        for (int i = 0; i < doubles; i += 2)
            polyline->vertices.append(mmPoint(coordinates[i], coordinates[i + 1], 0.0));
        finishGeometry(*polyline);
        putEntity(polyline, true, target);
        id = polyline->id;
    });
}

void updatePolyline(int id, int index, double x, double y)
{
    // The 3D type is accepted here too, and its vertex then gets z 0.
    updatePolylineVertex(id, index, mmPoint(x, y, 0.0));
}

void update3DPolyline(int id, int index, double x, double y, double z)
{
    updatePolylineVertex(id, index, mmPoint(x, y, z));
}
