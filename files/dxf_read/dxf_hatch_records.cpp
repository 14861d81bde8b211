/*
 * Turns a HATCH record into a drawing hatch in two stages with DxfHatchData between them.
 * readDxfHatch moves forward through the pairs in three stretches: the head, the boundary paths,
 * then style, pattern, seeds and gradient. The path and edge readers below it share the context's
 * current pair, and each hands the first pair it did not use to its caller. Declared counts limit
 * what is stored, so surplus items are passed over. buildHatchFromDxf needs no file: it makes
 * loops and edge entities from the data, sets fill and pattern, and finally moves the hatch to its
 * place.
 */
#include "dxf_hatch_records.h"

#include "arc.h"
#include "dxf_pairs.h"
#include "ellipse.h"
#include "hatch.h"
#include "line.h"
#include "pooled_entity.h"
#include "spline.h"

#include <cmath>

// Throughout the reader the current pair is the one to look at next: each
// step leaves the pair that ended it as the current pair, so nothing is read
// twice and no step needs to go back to the mark.

namespace {

// A pair that cannot belong to the path being read: the end of the record,
// the pattern data, or the next path.
bool endsPath(int code)
{
    return code == 0 || code == 75 || code == 92;
}

// Called with the path's 92 as the current pair. The count (93) and closed flag (73) are taken
// only before the first 10; after that, pairs belong to vertices.
void readPolylinePath(DxfFileContext& context, DxfHatchPath& path)
{
    path.polyline = true;
    std::size_t declared = 0;
    for (;;) {
        dxfReadPair(context);
        const int code = context.pairCode;
        if (code == 10 || endsPath(code))
            break;
        if (code == 73)
            path.closed = dxfValueInt(context) != 0;
        else if (code == 93)
            declared = dxfDeclaredCount(context);
    }
    // The current 10 already holds the x of the next vertex, so it is used before another pair is
    // read. Without a 93 the count stays 0 and no vertex is stored; readDxfHatch then skips the
    // leftover pairs up to the next path.
    while (context.pairCode == 10 && path.vertices.size() < declared) {
        DxfVertex v;
        v.x = dxfValueReal(context);
        for (;;) {
            dxfReadPair(context);
            const int code = context.pairCode;
            // The path's 97 ends the last vertex too, so that the source-object pairs behind it
            // are not searched for vertex values.
            if (code == 10 || code == 97 || endsPath(code))
                break;
            if (code == 20)
                v.y = dxfValueReal(context);
            else if (code == 42)
                v.bulge = dxfValueReal(context);
        }
        path.vertices.push_back(v);
    }
}

// Reads pairs into the edge up to and including the pair of code last (or a
// pair of a stopping code); the pair after it becomes the current pair.
template <class Take>
void readEdgeGroups(DxfFileContext& context, int last, bool stopAtPathEnd, Take take)
{
    for (;;) {
        dxfReadPair(context);
        const int code = context.pairCode;
        // Here the stopping pair is left current and unread by take, so the caller still sees the
        // end of the record or the next path. The read at the bottom must not run in this case, as
        // it would lose that pair.
        if (code == 0 || (stopAtPathEnd && endsPath(code)))
            return;
        take(code);
        if (code == last)
            break;
    }
    dxfReadPair(context);
}

// A spline edge: degree, flags, knots, control points (with weights when
// rational), then the fit data: 97 fit point count, fit points, end
// tangents. A path's own 97 (its source-object count) follows the last edge
// and counts no fit points: only 11, 21, 12, 22, 13, 23 after the first 97
// are taken.
void readSplineEdge(DxfFileContext& context, DxfHatchEdge& edge)
{
    std::size_t knotCount = 0;
    std::size_t controlCount = 0;
    std::size_t fitCount = 0;
    bool fitData = false;
    // These two remember whether the latest 10 or 11 was accepted. A point beyond the declared
    // count is refused, and its 20 or 21 must be refused with it, or it would overwrite the y of
    // the last point kept.
    bool controlOpen = false;
    bool fitOpen = false;
    dxfReadPair(context);
    for (;;) {
        const int code = context.pairCode;
        if (code == 72 || endsPath(code))
            break;
        switch (code) {
        case 94: edge.degree = dxfValueInt(context); break;
        case 73: edge.rational = dxfValueInt(context) != 0; break;
        case 74: edge.periodic = dxfValueInt(context) != 0; break;
        case 95: knotCount = dxfDeclaredCount(context); break;
        case 96: controlCount = dxfDeclaredCount(context); break;
        case 40:
            if (edge.knots.size() < knotCount)
                edge.knots.push_back(dxfValueReal(context));
            break;
        case 10:
            // Three numbers are stored per point, so size / 3 is the number of points. With 96
            // giving 4, the fourth 10 finds 9 / 3 = 3 and is taken; a fifth finds 12 / 3 = 4 and
            // is not.
            controlOpen = edge.controlPoints.size() / 3 < controlCount;
            if (controlOpen)
                edge.controlPoints.insert(edge.controlPoints.end(), {dxfValueReal(context), 0.0, 0.0});
            break;
        case 20:
            // The point was added whole as x, 0, 0, so its y is second from the end: with two
            // points the size is 6 and index 4 is written.
            if (controlOpen)
                edge.controlPoints[edge.controlPoints.size() - 2] = dxfValueReal(context);
            break;
        case 42:
            // Weights are limited by the control points read so far and not by the declared count,
            // so there are never more weights than points. A weight that comes before its point is
            // dropped.
            if (edge.weights.size() < edge.controlPoints.size() / 3)
                edge.weights.push_back(dxfValueReal(context));
            break;
        case 97:
            // Only the first 97 sets the count. A later one is the path's own and would otherwise
            // change how many fit points are accepted.
            if (!fitData)
                fitCount = dxfDeclaredCount(context);
            fitData = true;
            break;
        case 11:
            fitOpen = fitData && edge.fitPoints.size() / 3 < fitCount;
            if (fitOpen)
                edge.fitPoints.insert(edge.fitPoints.end(), {dxfValueReal(context), 0.0, 0.0});
            break;
        case 21:
            if (fitOpen)
                edge.fitPoints[edge.fitPoints.size() - 2] = dxfValueReal(context);
            break;
        case 12: if (fitData) edge.startTangent[0] = dxfValueReal(context); break;
        case 22: if (fitData) edge.startTangent[1] = dxfValueReal(context); break;
        case 13: if (fitData) edge.endTangent[0] = dxfValueReal(context); break;
        case 23: if (fitData) edge.endTangent[1] = dxfValueReal(context); break;
        default: break;
        }
        dxfReadPair(context);
    }
}

// Called with the edge's 72 as the current pair, whose value is the edge type. Whatever the type,
// at least one pair is read, so the loop in readEdgePath cannot stay on the same 72.
void readEdge(DxfFileContext& context, DxfHatchEdge& edge)
{
    edge.type = dxfValueInt(context);
    switch (edge.type) {
    case 1:
        // A line is complete at its 21, the y of its end point, so the other coordinates have to
        // come before it. Apart from that only a 0 stops the reading.
        readEdgeGroups(context, 21, false, [&](int code) {
            switch (code) {
            case 10: edge.startX = dxfValueReal(context); break;
            case 20: edge.startY = dxfValueReal(context); break;
            case 11: edge.endX = dxfValueReal(context); break;
            case 21: edge.endY = dxfValueReal(context); break;
            default: break;
            }
        });
        break;
    case 2:
    case 3: {
        // Group 40 means the radius for a circular arc but the ratio of minor to major axis for an
        // elliptic one. The ratio is held here until all groups are in, because the minor radius
        // also needs the axis end from 11 and 21.
        double ratio = 0.0;
        readEdgeGroups(context, 73, true, [&](int code) {
            switch (code) {
            case 10: edge.centreX = dxfValueReal(context); break;
            case 20: edge.centreY = dxfValueReal(context); break;
            case 11: edge.endX = dxfValueReal(context); break;
            case 21: edge.endY = dxfValueReal(context); break;
            case 40: (edge.type == 2 ? edge.radius : ratio) = dxfValueReal(context); break;
            case 50: edge.startAngle = dxfValueReal(context); break;
            case 51: edge.endAngle = dxfValueReal(context); break;
            case 73: edge.counterClockwise = dxfValueInt(context) != 0; break;
            default: break;
            }
        });
        if (edge.type == 3) {
            // The axis end is relative to the centre, so its length is the major radius: an end of
            // (3, 4) with ratio 0.5 gives a radius of 5 and a minor radius of 2.5.
            edge.radius = std::hypot(edge.endX, edge.endY);
            edge.minorRadius = edge.radius * ratio;
        }
        break;
    }
    case 4:
        readSplineEdge(context, edge);
        break;
    default:
        // An unknown type keeps its place in the list with only the type set, and buildEdge makes
        // nothing of it. Unless the next pair is another 72, readEdgePath stops here and the rest
        // of the path is skipped.
        dxfReadPair(context);
        break;
    }
}

void readEdgePath(DxfFileContext& context, DxfHatchPath& path)
{
    std::size_t declared = 0;
    for (;;) {
        dxfReadPair(context);
        const int code = context.pairCode;
        if (code == 72 || endsPath(code))
            break;
        if (code == 93)
            declared = dxfDeclaredCount(context);
    }
    // The edge is added first and filled in place. An edge cut short by the end of the record
    // therefore stays in the path with defaults for what was not read.
    while (context.pairCode == 72 && path.edges.size() < declared) {
        path.edges.emplace_back();
        readEdge(context, path.edges.back());
    }
}

// Called with the 78 pair current; its count was taken by the caller before the first read here
// moves on. The pair that ends the lines is left current for readDxfHatch.
void readPatternLines(DxfFileContext& context, DxfHatchData& data, std::size_t declared)
{
    DxfHatchPatternLine* line = nullptr;
    dxfReadPair(context);
    // Extended data ends the lines: the record's reader keeps it.
    while (context.pairCode != 0 && context.pairCode < 1000) {
        const int code = context.pairCode;
        // The seed points and what else follows are the record's again.
        if (code != 53 && code != 43 && code != 44 && code != 45 && code != 46 && code != 79 && code != 49)
            return;
        if (code == 53) {
            // A null line means that the groups up to the next 53 are read but not stored. That
            // covers values before the first 53 and lines beyond the declared count. The pointer
            // is renewed after each growth of the vector, which may move the earlier lines.
            line = nullptr;
            if (data.patternLines.size() < declared) {
                data.patternLines.emplace_back();
                line = &data.patternLines.back();
                line->angle = dxfValueReal(context);
            }
        } else if (line) {
            switch (code) {
            case 43: line->baseX = dxfValueReal(context); break;
            case 44: line->baseY = dxfValueReal(context); break;
            case 45: line->offsetX = dxfValueReal(context); break;
            case 46: line->offsetY = dxfValueReal(context); break;
            case 79: {
                const std::size_t dashes = dxfDeclaredCount(context);
                dxfReadPair(context);
                while (context.pairCode == 49) {
                    // Surplus dashes are still read, just not stored, so that the loop ends on the
                    // first pair that is not a 49.
                    if (line->dashes.size() < dashes)
                        line->dashes.push_back(dxfValueReal(context));
                    dxfReadPair(context);
                }
                continue; // the pair after the dashes is looked at next
            }
            default: break;
            }
        }
        dxfReadPair(context);
    }
}

} // namespace

// Puts back the same values the member initialisers give. readDxfHatch calls this first, so one
// object can serve for several records, and groups missing from a record do not keep the previous
// record's values. A new field has to be reset here as well.
void DxfHatchData::clear()
{
    paths.clear();
    solidFill = false;
    style = 0;
    patternName.clear();
    patternType = 0;
    patternAngle = 0.0;
    patternScale = 1.0;
    patternDouble = false;
    patternLines.clear();
    gradient = HatchGradient{};
    hasGradient = false;
    elevation = 0.0;
    seeds.clear();
}

namespace {

// The gradient groups after the pattern: 463 starts each colour, its 63 and
// 421 follow.
void takeGradientGroup(const DxfFileContext& context, DxfHatchData& data)
{
    HatchGradient& g = data.gradient;
    // The colour that 63 and 421 apply to is the last one started. If either comes before any 463,
    // a colour is added for it, since back() on an empty vector is undefined.
    const auto colour = [&]() -> HatchGradient::Colour& {
        if (g.colours.empty())
            g.colours.emplace_back();
        return g.colours.back();
    };
    switch (context.pairCode) {
    case 450:
        // The other gradient groups are stored even when the kind is 0; hasGradient then stays
        // false and buildHatchFromDxf leaves the gradient out.
        g.kind = dxfValueInt(context);
        data.hasGradient = g.kind != 0;
        break;
    case 452: g.singleColour = dxfValueInt(context); break;
    case 460: g.angle = dxfValueReal(context); break;
    case 461: g.shift = dxfValueReal(context); break;
    case 462: g.tint = dxfValueReal(context); break;
    case 463:
        g.colours.emplace_back();
        g.colours.back().value = dxfValueReal(context);
        break;
    case 63: colour().aci = dxfValueInt(context); break;
    // Only the low 24 bits are colour: 0x01FF8000 becomes 0xFF8000, and a negative value such as
    // -1 becomes 0xFFFFFF.
    case 421: colour().rgb = static_cast<std::uint32_t>(dxfValueInt(context)) & 0xFFFFFF; break;
    case 470: dxfValueText(context, g.name); break;
    default: break;
    }
}

} // namespace

void readDxfHatch(DxfFileContext& context, DxfEntityRecord& record, DxfHatchData& data)
{
    data.clear();
    record.kind = DxfKindHatch;
    std::size_t declaredPaths = 0;
    for (;;) {
        dxfReadPair(context);
        const int code = context.pairCode;
        // Style and pattern type follow the paths: without paths they end
        // the head.
        if (code == 0 || code == 92 || code == 75 || code == 76)
            break;
        // Common groups get the first chance at a pair; the codes below see only what was not
        // taken. The test for the end of the head has to stay before this, so that the pair ending
        // it is left for the loops that follow.
        if (takeDxfCommonGroup(context, record, DxfTakesAllCommon))
            continue;
        if (code == 2) {
            dxfValueText(context, data.patternName);
            if (data.patternName.size() > HatchPattern::maxNameLength)
                data.patternName.resize(HatchPattern::maxNameLength);
        } else if (code == 70) {
            data.solidFill = dxfValueInt(context) != 0;
        } else if (code == 71) {
            // The boundary links are not kept, so neither is their flag.
        } else if (code == 30) {
            data.elevation = dxfValueReal(context);
        } else if (code == 91) {
            declaredPaths = dxfDeclaredCount(context);
        }
    }

    // The count from 91 limits the paths, and without it none is read. Each round ends on a 92, a
    // 75 or a 0, so the condition sees either another path or the start of the style and pattern
    // groups.
    while (context.pairCode == 92 && data.paths.size() < declaredPaths) {
        data.paths.emplace_back();
        DxfHatchPath& path = data.paths.back();
        path.flags = dxfValueInt(context);
        if (path.flags & 2)
            readPolylinePath(context, path);
        else
            readEdgePath(context, path);
        // Source-object counts and references up to the next path.
        while (context.pairCode != 0 && context.pairCode != 92 && context.pairCode != 75)
            dxfReadPair(context);
    }

    std::size_t declaredSeeds = 0;
    while (context.pairCode != 0) {
        switch (context.pairCode) {
        case 98: declaredSeeds = dxfDeclaredCount(context); break;
        case 10:
            // A seed takes two numbers, so a count of 3 accepts points until six are stored.
            // Before a 98 the count is 0 and a 10 is ignored.
            if (data.seeds.size() < 2 * declaredSeeds)
                data.seeds.insert(data.seeds.end(), {dxfValueReal(context), 0.0});
            break;
        case 20:
            if (!data.seeds.empty())
                data.seeds.back() = dxfValueReal(context);
            break;
        case 41: data.patternScale = dxfValueReal(context); break;
        case 52: data.patternAngle = dxfValueReal(context); break;
        // Cut to one byte to fit the field: 258 becomes 2 and -1 becomes 255. The range is not
        // checked until buildHatchFromDxf, which replaces values above 2.
        case 75: data.style = static_cast<std::uint8_t>(dxfValueInt(context) & 0xFF); break;
        case 76: data.patternType = static_cast<std::uint8_t>(dxfValueInt(context) & 0xFF); break;
        case 77: data.patternDouble = dxfValueInt(context) != 0; break;
        case 78:
            readPatternLines(context, data, dxfDeclaredCount(context));
            // readPatternLines has already left an unused pair as the current one. Falling through
            // to the read below would drop it, and if it were the 0, the loop would run on into
            // the next record.
            continue;
        default:
            if (context.pairCode >= 1000)
                takeDxfCommonGroup(context, record, 0); // extended data kept for the save
            else
                takeGradientGroup(context, data);
            break;
        }
        dxfReadPair(context);
    }
}

namespace {

// Start and end angle of an arc edge as the arc entity runs them: counter-
// clockwise from start to end.
void edgeAngles(const DxfHatchEdge& edge, double& start, double& end)
{
    if (edge.counterClockwise) {
        start = edge.startAngle;
        end = edge.endAngle;
    } else {
        // Clockwise angles are mirrored and their ends swapped, so that the sweep stays the same
        // but runs counter-clockwise: 30 to 90 becomes 270 to 330, still 60 degrees.
        start = 360.0 - edge.endAngle;
        end = 360.0 - edge.startAngle;
    }
}

} // namespace

bool drawableSpline(const DxfHatchEdge& edge)
{
    // The degree is checked before the cast below, where a negative one would turn into a huge
    // order.
    if (edge.type != 4 || edge.degree < 1 || edge.degree > maxDxfSplineDegree)
        return false;
    const std::size_t order = static_cast<std::size_t>(edge.degree) + 1;
    const std::size_t controls = edge.controlPoints.size() / 3;
    // Two fit points are enough whatever the control points are. Otherwise the knots must match
    // exactly: degree 3 has order 4, so 4 control points need 8 knots and 5 need 9.
    return edge.fitPoints.size() / 3 >= 2 || (controls >= order && edge.knots.size() == controls + order);
}

namespace {

// Gives null for an undrawable spline and for an unknown type. The caller tells the two apart by
// the edge type, because only the spline is kept.
EntityPtr buildEdge(const DxfHatchEdge& edge)
{
    EntityPtr entity;
    switch (edge.type) {
    case 1: {
        auto line = makePooledEntity<mmLine>();
        line->addPoint(mmPoint(edge.startX, edge.startY, 0.0));
        line->addPoint(mmPoint(edge.endX, edge.endY, 0.0));
        entity = line;
        break;
    }
    case 2: {
        auto arc = makePooledEntity<mmArc>();
        arc->lineWeight = 1;
        arc->addPoint(mmPoint(edge.centreX, edge.centreY, 0.0));
        arc->radius = edge.radius;
        arc->direction = edge.counterClockwise;
        // The angles now run counter-clockwise in either case, so the direction set above is what
        // still tells which way the file's edge went.
        edgeAngles(edge, arc->startAngle, arc->endAngle);
        entity = arc;
        break;
    }
    case 3: {
        auto ellipse = makePooledEntity<mmEllipse>();
        ellipse->lineWeight = 1;
        ellipse->addPoint(mmPoint(edge.centreX, edge.centreY, 0.0));
        ellipse->majorAxis = mmPoint(edge.endX, edge.endY, 0.0);
        ellipse->majorRadius = edge.radius;
        ellipse->minorRadius = edge.minorRadius;
        ellipse->counterClockwise = edge.counterClockwise;
        edgeAngles(edge, ellipse->startAngle, ellipse->endAngle);
        entity = ellipse;
        break;
    }
    case 4: {
        if (!drawableSpline(edge))
            return nullptr;
        // As a SPLINE of the file is taken: its curve, or the cubic through
        // its fit points when the control points and knots make none.
        auto spline = makePooledEntity<mmSpline>();
        spline->lineWeight = 1;
        spline->blockRelative = true;
        spline->order = edge.degree + 1;
        // Bit 2 is periodic and bit 4 rational, so a spline that is both gets 6.
        spline->fileFlags = (edge.periodic ? 2 : 0) | (edge.rational ? 4 : 0);
        spline->controlPoints = edge.controlPoints;
        // A spline with fit points only does not receive its knots here; buildHatchFromDxf stores
        // them in the loop's fittedSplines instead.
        if (!edge.controlPoints.empty())
            spline->takeFileKnots(edge.knots);
        // Weights are passed on only when there is one for each control point; an incomplete set
        // is left out as a whole.
        if (edge.rational && edge.weights.size() == edge.controlPoints.size() / 3)
            spline->weights = edge.weights;
        spline->startTangent = Vector3D(edge.startTangent[0], edge.startTangent[1], 0.0);
        spline->endTangent = Vector3D(edge.endTangent[0], edge.endTangent[1], 0.0);
        mmPointList fitPoints;
        for (std::size_t i = 0; i + 2 < edge.fitPoints.size(); i += 3)
            fitPoints.append(mmPoint(edge.fitPoints[i], edge.fitPoints[i + 1], 0.0));
        spline->takeFileCurve(fitPoints);
        entity = spline;
        break;
    }
    default:
        return nullptr;
    }
    entity->updateGrips();
    entity->updateExtent();
    return entity;
}

} // namespace

std::unique_ptr<mmHatch> buildHatchFromDxf(const DxfHatchData& data, const mmObject& attributes)
{
    auto hatch = std::make_unique<mmHatch>();
    hatch->copyFrom(attributes);

    for (std::size_t p = 0; p < data.paths.size(); ++p) {
        const DxfHatchPath& path = data.paths[p];
        // Each path adds exactly one loop, even when none of its edges can be built, so the path's
        // index is also the loop's.
        const int loop = static_cast<int>(p);
        if (path.polyline) {
            hatch->addPolylineLoop();
            // The polyline bit is removed because the kind of loop added already says it: flags of
            // 7 are kept as 5.
            hatch->loops.back().pathFlags = path.flags & ~2;
            mmPolyline polyline;
            polyline.closed = path.closed;
            for (const DxfVertex& v : path.vertices) {
                polyline.bulges.push_back(v.bulge);
                polyline.addPoint(mmPoint(v.x, v.y, 0.0));
            }
            polyline.updateGrips();
            polyline.updateExtent();
            hatch->setLoopPolyline(polyline, loop);
        } else {
            hatch->addEdgeLoop();
            HatchLoop& built = hatch->loops.back();
            built.pathFlags = path.flags & ~2;
            for (const DxfHatchEdge& edge : path.edges) {
                auto entity = buildEdge(edge);
                if (!entity) {
                    // The first value is the number of edges built so far, which marks where the
                    // spline belongs. In a path of line, undrawable spline, line it is 1. Edges of
                    // unknown type are dropped without a record.
                    if (edge.type == 4)
                        built.keptSplines.push_back({built.edges->size(), edge.degree, edge.rational,
                                                     edge.periodic, edge.knots, edge.controlPoints, edge.weights,
                                                     edge.fitPoints,
                                                     {edge.startTangent[0], edge.startTangent[1]},
                                                     {edge.endTangent[0], edge.endTangent[1]}});
                    continue;
                }
                if (edge.type == 4 && !edge.fitPoints.empty()) {
                    const bool fitOnly = edge.controlPoints.empty();
                    // This has to come before addLoopEdge: the size is then the index the spline
                    // is about to get. Knots are stored only for a spline without control points,
                    // as otherwise the entity has been given them.
                    built.fittedSplines.push_back(
                        {built.edges->size(), fitOnly, fitOnly ? edge.knots : std::vector<double>{}});
                }
                hatch->addLoopEdge(entity, loop);
            }
        }
    }
    // Runs once all loops have their edges, since gaps can be judged only on a complete boundary.
    hatch->chainBoundaryEdgesWithGaps();
    // In drawing coordinates until recenter makes them relative.
    hatch->seedPoints = data.seeds;
    hatch->fileSeeds = true;

    hatch->solid = data.solidFill;
    // Values outside 0 to 2 fall back to normal here, and an unknown pattern type to predefined
    // below.
    hatch->style = data.style <= 2 ? data.style : 0;
    // The hatch gets its own copy, so clearing or refilling data later does not change it.
    if (data.hasGradient)
        hatch->gradient = std::make_shared<const HatchGradient>(data.gradient);
    hatch->pattern.name = data.patternName;
    hatch->pattern.description.clear();
    hatch->pattern.patternType = data.patternType <= 2 ? data.patternType : HatchPattern::typePredefined;
    // A solid fill keeps them too, for the file and for a pattern chosen later.
    hatch->pattern.angle = data.patternAngle;
    hatch->pattern.scale = data.patternScale;
    if (!data.solidFill) {
        // The file's lines are already turned and scaled to the hatch.
        for (const DxfHatchPatternLine& line : data.patternLines) {
            PatternLine out;
            out.angle = line.angle;
            out.origin = mmPoint(line.baseX, line.baseY, 0.0);
            out.offsetX = line.offsetX;
            out.offsetY = line.offsetY;
            out.dashes = line.dashes;
            hatch->pattern.lines.push_back(std::move(out));
        }
    }
    // Comes after the loops and seeds are in place, because it makes the seeds relative. The loops
    // were built at z 0, and raise then brings the hatch to the file's elevation.
    hatch->recenter();
    hatch->raise(data.elevation);
    return hatch;
}
