/*
 * Carries the edits of a proxy opened for write back into the entity with the same id. For one
 * close(), recordWriteBackUndo runs first and sees the entity unchanged, then the class's own
 * function, then writeBackCommon, which ends by clearing the entity's write mark. Each step finds
 * the entity afresh through proxyEntity and returns quietly when there is none; the class
 * functions also return when its type does not fit. Grips and extent are rebuilt after the
 * vertices and sizes are in. addedByModule links an addition to the first close() of its proxy, so
 * that the two make one undo step.
 */
#include "proxy_write_back.h"

#include "arc.h"
#include "block.h"
#include "block_ref.h"
#include "circle.h"
#include "color_palette.h"
#include "dimension.h"
#include "drawing_data.h"
#include "entity_to_proxy.h"
#include "fixed_text.h"
#include "gl_context_guard.h"
#include "lineweight_pixels.h"
#include "mtext.h"
#include "my_view.h"
#include "polyline.h"
#include "proxy_context.h"
#include "raster_image.h"
#include "tarvex_db.h"
#include "text.h"

#include <set>
#include <utility>

namespace {

// The entity the proxy stands for in the active space; null when none.
mmObject* proxyEntity(const TvDbObject& proxy, ProxyTarget& target)
{
    // Read proxies stop here before the view is asked for. target is filled only if a space was
    // found, so callers must test the entity before they use it.
    if (proxy.openMode != 1 || !proxyTarget(target))
        return nullptr;
    return FindEntity(*target.space, proxy.objectId);
}

void rebuildGripsAndExtent(mmObject& entity)
{
    entity.updateGrips();
    entity.updateExtent();
}

// What entity operations need of the view: glyphs and grey level; the
// proxies' points are drawing coordinates, so no offsets.
ViewContext plainContext(const ProxyTarget& target)
{
    ViewContext context;
    context.glyphs = target.glyphs;
    context.greyLevel = target.greyLevel;
    return context;
}

void writeBlockRefScale(mmBlockRef& ref, const TvDbBlockRef& proxy, const ProxyTarget& target)
{
    const ViewContext context = plainContext(target);
    const mmPoint base = ref.vertices.count > 0 ? ref.vertices[0] : mmPoint();
    // scale() takes a factor, not a size: from 2 to a proxy scale of 3 it is 1.5. Either scale
    // being 0 would divide by zero, so both are tested.
    if (ref.scaleX != 0.0 && ref.scaleY != 0.0) {
        ref.scale(base, proxy.scaleX / ref.scaleX, proxy.scaleY / ref.scaleY, context);
        return;
    }
    // A reference collapsed to scale 0 has no shape left to scale by a
    // ratio: bind its block again and give it the proxy's scales.
    if (ref.setBlockById(ref.blockId, target.space->blocks, target.glyphs, target.greyLevel)) {
        const double angle = ref.rotation;
        ref.rotation = 0.0;
        ref.setScale(proxy.scaleX, proxy.scaleY, target.glyphs, target.greyLevel);
        ref.setRotation(angle, true, target.glyphs, target.greyLevel);
    } else {
        // Without its block there is nothing to rebuild, so the scales are just stored.
        ref.scaleX = proxy.scaleX;
        ref.scaleY = proxy.scaleY;
    }
}

} // namespace

namespace {

// Entities added by modules whose binding proxy is not closed yet; touched
// on the UI thread only.
std::set<std::pair<const DrawingData*, int32_t>> addedByModule;

} // namespace

void noteAddedByModule(const DrawingData& drawing, int32_t id)
{
    // The drawing is part of the key, so an equal id in another drawing does not match; noting the
    // same entity twice changes nothing.
    addedByModule.emplace(&drawing, id);
}

void recordWriteBackUndo(const TvDbObject& proxy)
{
    ProxyTarget target;
    const mmObject* entity = proxyEntity(proxy, target);
    // erase() returns 1 for a noted addition and removes the note, so that close() records no
    // step; a later close() for the same entity gets 0 and records one.
    if (entity && !addedByModule.erase({target.drawing, entity->id}))
        pushEntityUndo(target.drawing->undo, *entity, entity->erased, target.glyphs, target.greyLevel);
}

void writeBackCommon(TvDbObject& proxy)
{
    ProxyTarget target;
    mmObject* entity = proxyEntity(proxy, target);
    if (entity == nullptr)
        return;
    const std::wstring layerName = readFixed(proxy.layerName);
    // A name that matches no layer leaves the entity on its layer, and a colour of 256 or a line
    // weight of -1 then changes nothing.
    for (const auto& [id, layer] : target.drawing->layers) {
        if (!blockNamesEqualIgnoringCase(layer.name, layerName))
            continue;
        entity->layerId = id;
        if (proxy.color == 256) {
            entity->color = layer.color;
            entity->colorSetting = 256;
        }
        if (proxy.lineWeight == -1) {
            entity->lineWeight = layer.lineWidth;
            entity->lineWeightSetting = -1;
        }
        break;
    }
    // An own colour is stored whether or not the layer was found. 7 goes through colorIndexToRgb,
    // 257 and up are kept as they are, and -1 gives 0.
    if (proxy.color != 256) {
        entity->colorSetting = proxy.color;
        if (proxy.color >= 0 && proxy.color <= 255)
            entity->color = static_cast<int>(colorIndexToRgb(proxy.color));
        else
            // A setting above 256 is a true colour: the packed RGB itself.
            entity->color = proxy.color > 256 ? proxy.color : 0;
    }
    // The setting comes first because the width is then derived from it; -1 was dealt with in the
    // layer loop.
    if (proxy.lineWeight != -1) {
        entity->lineWeightSetting = static_cast<std::int16_t>(lineweightGivenWidth(entity->lineWeightSetting, proxy.lineWeight));
        entity->lineWeight = static_cast<std::int16_t>(lineWidthOfLineweight(entity->lineWeightSetting));
    }
    // Overlays by position and never shortens: 2 proxy items on an entity with 3 replace the first
    // two and keep the third, 4 items replace all three and add one.
    for (std::size_t i = 0; i < proxy.extData.size(); ++i) {
        if (i < entity->extData.size())
            entity->extData[i] = proxy.extData[i];
        else
            entity->extData.push_back(proxy.extData[i]);
    }
    // Until this is cleared openEntity refuses the entity, so it comes last, after all changes.
    entity->openMode = 0;
}

void writeBackPolyline(TvDbObject& proxy)
{
    ProxyTarget target;
    mmObject* entity = proxyEntity(proxy, target);
    if (entity == nullptr)
        return;
    // Either kind of entity is accepted, while the proxy's own type picks the class to cast to
    // below, as each of the two proxy classes has its own bulges and closed.
    if (entity->typeCode != EntityTypePolyline && entity->typeCode != EntityType3DPolyline)
        return;
    auto& polyline = static_cast<mmPolyline&>(*entity);
    copyVertices(polyline.vertices, proxy.points);
    if (proxy.type == EntityTypePolyline) {
        const auto& source = static_cast<const TvDb2DPolyline&>(proxy);
        polyline.bulges = source.bulges;
        polyline.closed = source.closed;
    } else {
        const auto& source = static_cast<const TvDbPolyline&>(proxy);
        polyline.bulges = source.bulges;
        polyline.closed = source.closed;
    }
    rebuildGripsAndExtent(polyline);
}

void writeBackCircle(TvDbObject& proxy)
{
    ProxyTarget target;
    mmObject* entity = proxyEntity(proxy, target);
    if (entity == nullptr || entity->typeCode != EntityTypeCircle)
        return;
    auto& circle = static_cast<mmCircle&>(*entity);
    copyVertices(circle.vertices, proxy.points);
    circle.radius = static_cast<const TvDbCircle&>(proxy).radius;
    rebuildGripsAndExtent(circle);
}

void writeBackArc(TvDbObject& proxy)
{
    ProxyTarget target;
    mmObject* entity = proxyEntity(proxy, target);
    if (entity == nullptr || entity->typeCode != EntityTypeArc)
        return;
    auto& arc = static_cast<mmArc&>(*entity);
    const auto& source = static_cast<const TvDbArc&>(proxy);
    arc.radius = source.radius;
    arc.startAngle = source.startAngle;
    arc.endAngle = source.endAngle;
    // Any non-zero value counts as true, so 1 and -1 mean the same.
    arc.direction = source.direction != 0;
    copyVertices(arc.vertices, proxy.points);
    rebuildGripsAndExtent(arc);
}

void writeBackPointsOnly(TvDbObject& proxy)
{
    ProxyTarget target;
    mmObject* entity = proxyEntity(proxy, target);
    // Compared with the proxy's own type, as several classes share this function; it sets nothing
    // but the vertices, which mmObject itself holds.
    if (entity == nullptr || entity->typeCode != proxy.type)
        return;
    copyVertices(entity->vertices, proxy.points);
    rebuildGripsAndExtent(*entity);
}

void writeBackBlockRef(TvDbObject& proxy)
{
    ProxyTarget target;
    mmObject* entity = proxyEntity(proxy, target);
    if (entity == nullptr || entity->typeCode != EntityTypeBlockRef)
        return;
    auto& ref = static_cast<mmBlockRef&>(*entity);
    const auto& source = static_cast<const TvDbBlockRef&>(proxy);
    ref.blockName = readFixed(source.blockName);
    // Kept before copyVertices overwrites it; a reference without vertices has no old point to
    // move from.
    const bool placed = ref.vertices.count > 0;
    const mmPoint was = placed ? ref.vertices[0] : mmPoint();
    copyVertices(ref.vertices, proxy.points);
    // A new insertion point takes the attributes along, as a move does.
    if (placed && ref.vertices.count > 0) {
        const mmPoint now = ref.vertices[0];
        // setInsertionPoint must start from the old place: for a move from x 10 to 15 it has to
        // find 10, or there would be no distance left to carry the attributes.
        ref.vertices[0] = was;
        ref.setInsertionPoint(now.x, now.y, now.z);
        ref.vertices[0] = now; // with the proxy's flags
    }
    // Read again after the move, so that the turn is about the new insertion point.
    const mmPoint base = ref.vertices.count > 0 ? ref.vertices[0] : mmPoint();
    // Turns by the difference: a rotation going from 0.5 to 2.0 takes a turn of 1.5.
    ref.rotate(base, source.rotation - ref.rotation, plainContext(target));
    writeBlockRefScale(ref, source, target);
    ref.regenerateChildren(target.glyphs, target.greyLevel, target.outputMode);
    rebuildGripsAndExtent(ref);
}

void writeBackText(TvDbObject& proxy)
{
    ProxyTarget target;
    mmObject* entity = proxyEntity(proxy, target);
    if (entity == nullptr || entity->typeCode != EntityTypeText)
        return;
    auto& text = static_cast<mmText&>(*entity);
    const auto& source = static_cast<const TvDbText&>(proxy);
    text.auxText = readFixed(source.auxText);
    text.height = source.height;
    text.rotation = source.rotation;
    // Just the first point counts for a text; with no points in the proxy the text keeps its
    // place.
    if (!proxy.points.points.empty() && proxy.points.count > 0) {
        if (text.vertices.count > 0)
            text.vertices[0] = proxy.points.points[0];
        else
            text.addPoint(proxy.points.points[0]);
    }
    // setText takes the first-glyph offsets of a changed first character
    // and compiles with the new height and rotation.
    text.setText(readFixed(source.text), target.glyphs, target.greyLevel);
    rebuildGripsAndExtent(text);
    target.view->reloadRasters = true;
}

void writeBackMText(TvDbObject& proxy)
{
    ProxyTarget target;
    mmObject* entity = proxyEntity(proxy, target);
    if (entity == nullptr || entity->typeCode != EntityTypeMText)
        return;
    auto& text = static_cast<mmMText&>(*entity);
    const auto& source = static_cast<const TvDbMText&>(proxy);
    text.auxText = readFixed(source.auxText);
    text.text = readFixed(source.text);
    text.height = source.height;
    text.rotation = source.rotation;
    copyVertices(text.vertices, proxy.points);
    // The members were assigned directly, so the contents have to be regenerated here, once text,
    // height, rotation and points are all in place.
    text.regenerate(target.glyphs, target.greyLevel);
    rebuildGripsAndExtent(text);
    target.view->reloadRasters = true;
}

void writeBackDimension(TvDbObject& proxy)
{
    ProxyTarget target;
    mmObject* entity = proxyEntity(proxy, target);
    if (entity == nullptr || entity->typeCode != EntityTypeDimension)
        return;
    auto& dimension = static_cast<mmDimension&>(*entity);
    const auto& source = static_cast<const TvDbDimension&>(proxy);
    // The order of this table is the mapping: defPoints[0] goes to the first entry and
    // defPoints[6] to the last, all seven on every write-back.
    mmPoint* points[7] = {&dimension.P0, &dimension.P1, &dimension.P2, &dimension.P3,
                          &dimension.P4, &dimension.P5, &dimension.P6};
    for (int i = 0; i < 7; ++i)
        *points[i] = source.defPoints[i];
    copyVertices(dimension.vertices, proxy.points);
    rebuildGripsAndExtent(dimension);
}

void writeBackRasterImage(TvDbObject& proxy)
{
    ProxyTarget target;
    mmObject* entity = proxyEntity(proxy, target);
    if (entity == nullptr || entity->typeCode != EntityTypeRasterImage)
        return;
    auto& image = static_cast<GLTexture&>(*entity);
    const auto& source = static_cast<const TvDbRasterImage&>(proxy);
    copyVertices(image.vertices, proxy.points);
    {
        // Loading tiles works on textures and needs the view's GL context; the inner block
        // releases the guard before the grips are rebuilt.
        GlContextGuard guard(*target.view);
        RasterSettings settings;
        RasterViewFlags flags{target.outputMode, target.view->isLayout};
        readRasterSettings(settings, &flags, *target.drawing, target.drawing->imageDefs);
        // Reuse: the image's own tile buffers refill its textures.
        image.loadBilevelTiles(nullptr, source.tileSize, source.width, source.height, settings, nullptr, true);
    }
    rebuildGripsAndExtent(image);
}

void loadRasterTiles(TvDbRasterImage& proxy, unsigned char** tiles, int tileSize, int width, int height)
{
    ProxyTarget target;
    if (!proxyTarget(target))
        return;
    // Looks the entity up without proxyEntity, so the proxy need not be open for write.
    mmObject* entity = FindEntity(*target.space, proxy.objectId);
    if (entity == nullptr || entity->typeCode != EntityTypeRasterImage)
        return;
    auto& image = static_cast<GLTexture&>(*entity);
    GlContextGuard guard(*target.view);
    RasterSettings settings;
    RasterViewFlags flags{target.outputMode, target.view->isLayout};
    readRasterSettings(settings, &flags, *target.drawing, target.drawing->imageDefs);
    // Copies the buffers only while the image holds no textures yet.
    image.loadBilevelTiles(tiles, tileSize, width, height, settings, nullptr, false);
}
