/*
 * Produces a copy of a block's entity shifted back by the base point, the reverse of what
 * mmBlock::addObject does, while the block's own entity stays as it is. With base (100, 50), a
 * vertex stored at (5, 0) comes out at (105, 50).
 */
#include "block_base_point.h"

#include "block.h"
#include "entity_factory.h"
#include "object.h"
#include "spline.h"

namespace {

// Vertices and grips alike: their lists differ in type, not in use.
template <typename PointList>
void addBase(PointList& points, const mmPoint& base)
{
    for (int i = 0; i < points.count; ++i) {
        const mmPoint& p = points[i];
        points[i] = mmPoint(p.x + base.x, p.y + base.y, p.z + base.z);
    }
}

} // namespace

EntityPtr copyAtBlockBasePoint(const mmBlock& block, const mmObject& entity)
{
    const mmPoint& base = block.basePoint;
    EntityPtr copy;
    cloneEntity(entity, copy, nullptr, 1.0f);
    if (!copy)
        return nullptr;
    // The same two types that addObject shifts through move(), so both directions treat them
    // alike.
    if (copy->typeCode == EntityTypeRasterImage || copy->typeCode == EntityTypeDimension) {
        copy->move(base.x, base.y, ViewContext{});
        return copy;
    }
    addBase(copy->vertices, base);
    addBase(copy->grips, base);
    if (copy->typeCode == EntityTypeSpline) {
        // It stays block-relative: the writer adds no drawing offset to it.
        auto& spline = static_cast<mmSpline&>(*copy);
        // Only the base is added here, as the drawing offsets were already folded in by addObject.
        for (std::size_t i = 0; i + 2 < spline.controlPoints.size(); i += 3) {
            spline.controlPoints[i] = spline.controlPoints[i] + base.x;
            spline.controlPoints[i + 1] = spline.controlPoints[i + 1] + base.y;
            spline.controlPoints[i + 2] = spline.controlPoints[i + 2] + base.z;
        }
    }
    return copy;
}
