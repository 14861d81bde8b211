/*
 * Tests a decoded DWG entity for properties that get lost on conversion and adds an entry to
 * notRead for each one found. The tests run one after another, so one entity can give several
 * entries. The helpers only look at the object and answer with a number or a yes or no; the one
 * for polyfaces also walks the records the entity owns.
 */
#include "dwg_parts_not_read.h"

#include "dwg_chain.h"
#include "dwg_file.h"
#include "dxf_parts_not_read.h"

namespace {

// A kind not tested here gives 0, which the caller takes as nothing to note.
double dwgThickness(const DwgObject& object)
{
    if (const auto* line = object.as<DwgLine>())
        return line->thickness;
    if (const auto* arc = object.as<DwgArc>())
        return arc->thickness;
    if (const auto* circle = object.as<DwgCircle>())
        return circle->thickness;
    if (const auto* point = object.as<DwgPointEntity>())
        return point->thickness;
    if (const auto* text = object.as<DwgText>())
        return text->thickness;
    if (const auto* polyline = object.as<DwgPolyline2D>())
        return polyline->thickness;
    if (const auto* polyline = object.as<DwgLwPolyline>())
        return polyline->thickness;
    return 0.0; // a SOLID's or TRACE's is kept
}

// Circles, arcs, 2D polylines and dimensions are mirrored for an extrusion
// straight down; texts, references and hatches are placed as if the extrusion
// were up. The other kinds give world coordinates.
bool extrusionNotFollowed(const DwgObject& object)
{
    // The comparisons are exact. With (0, 0, -1) a circle gives false and a text true; with (1, 0,
    // 0) both give true; a line gives false for either.
    const DwgPoint3& e = object.entity.extrusion;
    if (e.x == 0.0 && e.y == 0.0 && e.z == 1.0)
        return false;
    if (object.as<DwgCircle>() || object.as<DwgArc>() || object.as<DwgLwPolyline>() || object.as<DwgPolyline2D>() ||
        object.as<DwgDimension>())
        return !(e.x == 0.0 && e.y == 0.0 && e.z == -1.0);
    return object.as<DwgText>() || object.as<DwgInsert>() || object.as<DwgHatch>();
}

bool sameColorAndLayer(const DwgEntityCommon& a, const DwgEntityCommon& b)
{
    // The rgb values count only when both sides have one, so a leftover rgb beside a false hasRgb
    // makes no difference.
    return a.layer == b.layer && a.colorIndex == b.colorIndex && a.hasRgb == b.hasRgb && (!a.hasRgb || a.rgb == b.rgb);
}

bool recordsOwnColorOrLayer(const DwgDrawing& dwg, const DwgObject& object)
{
    const DwgPolyface* polyface = object.as<DwgPolyface>();
    if (!polyface)
        return false;
    const DwgVertexLinks& links = polyface->vertices;
    // The first record that differs settles it, so a polyface gives one entry however many of its
    // faces differ.
    for (const DwgObject* record : dwgOwnedEntities(dwg, links.firstVertex, links.lastVertex, links.ownedVertices))
        if (record->isEntity() && !sameColorAndLayer(record->entity, object.entity))
            return true;
    return false;
}

} // namespace

void noteDwgPartsNotRead(const DwgDrawing& dwg, const DwgObject& object, const std::string& kind,
                         SkippedKinds& notRead)
{
    // A viewport's settings beyond its frame are not kept anyway.
    if (object.type == DwgTypeViewport)
        return;
    const DwgEntityCommon& common = object.entity;
    if (dwgThickness(object) != 0.0)
        notRead.add(kind + " thickness");
    if (common.hasTransparency && ownTransparency(common.transparency))
        notRead.add(kind + " transparency");
    if (common.invisibility != 0)
        notRead.add(kind + " invisibility");
    if (recordsOwnColorOrLayer(dwg, object))
        notRead.add("POLYLINE face colour or layer");
    if (extrusionNotFollowed(object))
        notRead.add(kind + " extrusion");
}
