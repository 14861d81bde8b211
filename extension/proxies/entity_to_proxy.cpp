/*
 * Copies entities of the drawing into proxies, the objects that modules read. entityToProxy has
 * leafProxy choose the proxy class by type code and fill what is particular to it, then adds the
 * members common to all proxies: layer name, colour, weight, vertices, extent and extended data. A
 * hatch also carries its boundary loops, built from reduced proxies of their edges. The vertex
 * copies go both ways and, like fillLayerName, also serve the code that turns proxies into
 * entities.
 */
#include "entity_to_proxy.h"

#include "arc.h"
#include "block_ref.h"
#include "circle.h"
#include "dimension.h"
#include "drawing_data.h"
#include "fixed_text.h"
#include "hatch.h"
#include "mtext.h"
#include "polyline.h"
#include "tarvex_db.h"
#include "text.h"

#include <algorithm>

void copyVertices(TvDbPointArr& target, const mmPointList& source)
{
    // The count is not trusted to match the vector: a count of 5 over 3 points copies 3, and a
    // negative one copies none. The target's count is set to what was really copied.
    const int n = std::clamp(source.count, 0, static_cast<int>(source.points.size()));
    target.points.assign(source.points.begin(), source.points.begin() + n);
    target.count = n;
}

void copyVertices(mmPointList& target, const TvDbPointArr& source)
{
    // Same limits as the other direction; here the count comes from a proxy that a module may have
    // filled, so it must not lead past the end of its points.
    const int n = std::clamp(source.count, 0, static_cast<int>(source.points.size()));
    target.points.assign(source.points.begin(), source.points.begin() + n);
    target.count = n;
}

void fillLayerName(TvDbObject& proxy, int layerId, const DrawingData& drawing)
{
    auto it = drawing.layers.find(layerId);
    // Looks the id up in the layer table at the time of the call; a layer renamed later does not
    // change the proxy's copy.
    copyToFixed(proxy.layerName, it != drawing.layers.end() ? it->second.name : std::wstring(), 199);
}

namespace {

// A loop edge with its vertices and, for circles and arcs, their measures;
// nothing else is carried.
std::shared_ptr<TvDbObject> edgeProxy(const mmObject& edge)
{
    // The static casts below rely on typeCode naming the entity's real class. Layer, colour, id
    // and extent stay at the proxy's defaults, unlike in entityToProxy.
    std::shared_ptr<TvDbObject> proxy;
    switch (edge.typeCode) {
    case EntityTypeCircle: {
        auto circle = std::make_shared<TvDbCircle>();
        circle->radius = static_cast<const mmCircle&>(edge).radius;
        proxy = circle;
        break;
    }
    case EntityTypeArc: {
        const auto& source = static_cast<const mmArc&>(edge);
        auto arc = std::make_shared<TvDbArc>();
        arc->radius = source.radius;
        arc->startAngle = source.startAngle;
        arc->endAngle = source.endAngle;
        arc->direction = source.direction ? 1 : 0;
        proxy = arc;
        break;
    }
    case EntityTypeLine:
        proxy = std::make_shared<TvDbLine>();
        break;
    default:
        // Null tells hatchLoops to leave the edge out.
        return nullptr;
    }
    copyVertices(proxy->points, edge.vertices);
    return proxy;
}

// Keeps the order and number of the loops, but not necessarily the number of edges: a loop of a
// line, a spline and an arc yields two edge proxies, as edgeProxy has no case for the spline.
std::vector<TvDbHatchLoop> hatchLoops(const mmHatch& hatch)
{
    std::vector<TvDbHatchLoop> loops;
    loops.reserve(hatch.loops.size());
    for (const HatchLoop& source : hatch.loops) {
        TvDbHatchLoop loop;
        loop.isPolyline = source.isPolyline;
        if (source.isPolyline) {
            // Made even when the source loop has no polyline, so a reader finds an empty one and
            // not null. Just the vertices are copied; bulges and the closed flag keep their
            // defaults.
            loop.polyline = std::make_shared<TvDb2DPolyline>();
            if (source.polyline)
                copyVertices(loop.polyline->points, source.polyline->vertices);
        } else {
            // As with the polyline, the list exists even if it ends up empty.
            loop.edges = std::make_shared<std::vector<std::shared_ptr<TvDbObject>>>();
            if (source.edges) {
                for (const auto& edge : *source.edges) {
                    if (!edge)
                        continue;
                    if (auto proxy = edgeProxy(*edge))
                        loop.edges->push_back(std::move(proxy));
                }
            }
        }
        loops.push_back(std::move(loop));
    }
    return loops;
}

// The class's own half: a proxy of the entity's class with its own members.
std::unique_ptr<TvDbObject> leafProxy(const mmObject& entity)
{
    switch (entity.typeCode) {
    case EntityTypePolyline: {
        const auto& source = static_cast<const mmPolyline&>(entity);
        auto proxy = std::make_unique<TvDb2DPolyline>();
        proxy->bulges = source.bulges;
        proxy->closed = source.closed;
        return proxy;
    }
    case EntityType3DPolyline: {
        // Read through mmPolyline, which holds the bulges and the closed flag for both kinds of
        // polyline; only the proxy class differs from the case above.
        const auto& source = static_cast<const mmPolyline&>(entity);
        auto proxy = std::make_unique<TvDbPolyline>();
        proxy->bulges = source.bulges;
        proxy->closed = source.closed;
        return proxy;
    }
    case EntityTypeCircle: {
        auto proxy = std::make_unique<TvDbCircle>();
        proxy->radius = static_cast<const mmCircle&>(entity).radius;
        return proxy;
    }
    case EntityTypeArc: {
        const auto& source = static_cast<const mmArc&>(entity);
        auto proxy = std::make_unique<TvDbArc>();
        proxy->radius = source.radius;
        proxy->startAngle = source.startAngle;
        proxy->endAngle = source.endAngle;
        proxy->direction = source.direction ? 1 : 0;
        return proxy;
    }
    case EntityTypePoint:
        return std::make_unique<TvDbPoint>();
    case EntityTypeLine:
        return std::make_unique<TvDbLine>();
    case EntityTypeSpline:
        return std::make_unique<TvDbSpline>();
    case EntityTypeViewport:
        return std::make_unique<TvDbViewport>();
    case EntityTypeBlockRef: {
        const auto& source = static_cast<const mmBlockRef&>(entity);
        auto proxy = std::make_unique<TvDbBlockRef>();
        proxy->blockId = source.blockId;
        copyToFixed(proxy->blockName, source.blockName, 254);
        proxy->scaleX = source.scaleX;
        proxy->scaleY = source.scaleY;
        proxy->rotation = source.rotation;
        return proxy;
    }
    case EntityTypeHatch: {
        auto proxy = std::make_unique<TvDbHatch>();
        proxy->loops = hatchLoops(static_cast<const mmHatch&>(entity));
        return proxy;
    }
    case EntityTypeText: {
        const auto& source = static_cast<const mmText&>(entity);
        auto proxy = std::make_unique<TvDbText>();
        // Cut to 29 characters, while the text itself is limited just by the size of the proxy's
        // array.
        copyToFixed(proxy->auxText, source.auxText, 29);
        proxy->height = source.height;
        proxy->rotation = source.rotation;
        copyToFixed(proxy->text, source.text);
        proxy->textLength = source.textLength;
        return proxy;
    }
    case EntityTypeMText: {
        const auto& source = static_cast<const mmMText&>(entity);
        auto proxy = std::make_unique<TvDbMText>();
        copyToFixed(proxy->auxText, source.auxText, 29);
        proxy->height = source.height;
        proxy->rotation = source.rotation;
        proxy->attachment = source.attachment;
        copyToFixed(proxy->text, source.text);
        return proxy;
    }
    case EntityTypeDimension: {
        const auto& source = static_cast<const mmDimension&>(entity);
        auto proxy = std::make_unique<TvDbDimension>();
        // The entity keeps its points as seven separate members and the proxy as an array, so P0
        // to P6 land in defPoints[0] to defPoints[6].
        const mmPoint* points[7] = {&source.P0, &source.P1, &source.P2, &source.P3,
                                    &source.P4, &source.P5, &source.P6};
        for (int i = 0; i < 7; ++i)
            proxy->defPoints[i] = *points[i];
        proxy->dimValue = source.fileAngle;
        proxy->option = source.ordinateType;
        proxy->flag = source.userTextPosition ? 1 : 0;
        proxy->styleId = source.styleId;
        return proxy;
    }
    default:
        return nullptr; // ellipses, raster images
    }
}

} // namespace

std::unique_ptr<TvDbObject> entityToProxy(const mmObject& entity, int mode, const DrawingData& drawing)
{
    // Graphics that a module made are not handed out as proxies, so callers must expect null even
    // for a class that has one.
    if (entity.extensionCreated)
        return nullptr;
    std::unique_ptr<TvDbObject> proxy = leafProxy(entity);
    if (!proxy)
        return nullptr;
    proxy->openMode = mode;
    // The setting is passed on and not the colour in effect, so a module can see that the colour
    // comes from the layer.
    proxy->color = entity.colorSetting;
    proxy->erased = entity.erased;
    fillLayerName(*proxy, entity.layerId, drawing);
    // A weight taken from the layer is reported as -1: with the setting at -1 and an effective
    // weight of 30, the module sees -1. With any other setting it sees the effective weight.
    proxy->lineWeight = entity.lineWeightSetting == -1 ? -1 : entity.lineWeight;
    proxy->objectId = entity.id;
    proxy->type = entity.typeCode;
    // Done here once for all classes, so text and block references bring their insertion point
    // along in the same list as polyline vertices.
    copyVertices(proxy->points, entity.vertices);
    proxy->extMinX = entity.extent.minX;
    proxy->extMinY = entity.extent.minY;
    proxy->extMaxX = entity.extent.maxX;
    proxy->extMaxY = entity.extent.maxY;
    proxy->extData = entity.extData;
    return proxy;
}
