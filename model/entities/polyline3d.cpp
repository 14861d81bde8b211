/*
 * Selects the 3D behaviour of the shared polyline code: each override passes true for withZ, full
 * vertex copies or kept marks. It adds no data of its own, so assign, extents and the other
 * transforms are inherited.
 */
#include "polyline3d.h"

#include "entity_factory.h"

mm3DPolyline::mm3DPolyline()
{
    // Replaces the 2D code set by the base constructor, whose line weight defaults stay.
    typeCode = EntityType3DPolyline;
}

void mm3DPolyline::draw(const ViewContext& view, int mode, int primitive, bool clip)
{
    drawOutline(view, mode, primitive, clip, true);
}

bool mm3DPolyline::hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const
{
    return hitOutline(cursorX, cursorY, view, clip, true);
}

bool mm3DPolyline::snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                             const ViewContext& view, bool clip)
{
    return snapOutline(commandState, wantGrips, cursorX, cursorY, snap, view, clip, true);
}

void mm3DPolyline::updateGrips()
{
    buildGrips(true);
}

void mm3DPolyline::mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view)
{
    mirrorOutline(p1, p2, view, true);
}

std::unique_ptr<mmObject> mm3DPolyline::clone(const GlyphTable*, float) const
{
    // Needs its own clone because assign does not copy the type code; the constructor of the
    // created class sets it.
    auto copy = std::make_unique<mm3DPolyline>();
    copy->assign(*this);
    return copy;
}

void register3DPolylineEntity()
{
    EntityClass entry;
    entry.typeCode = EntityType3DPolyline;
    entry.create = [] { return std::unique_ptr<mmObject>(std::make_unique<mm3DPolyline>()); };
    entry.assign = [](mmObject& target, const mmObject& source, const GlyphTable*, float) {
        // The base assign is enough, as this class has no further fields.
        static_cast<mmPolyline&>(target).assign(static_cast<const mmPolyline&>(source));
    };
    registerEntityClass(entry);
}
