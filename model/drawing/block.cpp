/*
 * Shifts entities into a block's own coordinates and looks blocks up by name. An added entity
 * moves by minus the base point, along one of two routes chosen by its type, and is then numbered,
 * measured and stored. The extents are refreshed after the shift so that they can reflect the
 * block coordinates. Name searches walk the map and skip null entries.
 */
#include "block.h"

#include "object.h"
#include "spline.h"

#include <cwctype>
#include <utility>

namespace {

template <class List>
void makeRelative(List& points, const mmPoint& base)
{
    for (int i = 0; i < points.count; ++i) {
        const mmPoint& p = points[i];
        points[i] = mmPoint(p.x - base.x, p.y - base.y, p.z - base.z);
    }
}

// The curve of a drawing spline is stored less its offsets; in a block it is
// relative to the base point and no offset applies any more.
void makeSplineRelative(mmSpline& spline, const mmPoint& base)
{
    spline.blockRelative = true;
    // A stored value plus its offset is the drawing position, so one subtraction handles both:
    // stored 10, offset 100 and base 105 give dx 5 and a result of 5, which is 110 - 105.
    const double dx = base.x - spline.offsetX;
    const double dy = base.y - spline.offsetY;
    // Flat x, y, z triples. Adding to i, instead of subtracting from the unsigned size, keeps an
    // empty list from wrapping.
    for (std::size_t i = 0; i + 2 < spline.controlPoints.size(); i += 3) {
        spline.controlPoints[i] = spline.controlPoints[i] - dx;
        spline.controlPoints[i + 1] = spline.controlPoints[i + 1] - dy;
        spline.controlPoints[i + 2] = spline.controlPoints[i + 2] - base.z;
    }
    spline.tessellate();
}

} // namespace

mmBlock::mmBlock(const std::wstring& blockName, int32_t id, double x, double y, double z, std::int16_t typeFlags)
    : blockId(id), name(blockName), basePoint(x, y, z), blockType(typeFlags)
{
}

bool mmBlock::setNameIfUnique(const std::wstring& newName, const BlockMap& blocks)
{
    // A block already in the map collides with itself too, so its current name gives false.
    for (const auto& [id, block] : blocks)
        if (block && block->name == newName)
            return false;
    name = newName;
    return true;
}

bool mmBlock::addObject(EntityPtr entity)
{
    if (!entity)
        return false;
    if (entity->typeCode == EntityTypeRasterImage || entity->typeCode == EntityTypeDimension) {
        // Their position lives outside the vertices too (the image's
        // georeference, the dimension's definition points): they move
        // themselves.
        entity->move(-basePoint.x, -basePoint.y, ViewContext{});
    } else {
        makeRelative(entity->vertices, basePoint);
        makeRelative(entity->grips, basePoint);
        if (entity->typeCode == EntityTypeSpline)
            makeSplineRelative(static_cast<mmSpline&>(*entity), basePoint);
    }
    entity->id = nextEntityId++;
    entity->updateExtent();
    entities.push_back(std::move(entity));
    return true;
}

bool blockNamesEqualIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    // Equal lengths keep b[i] in range below.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towlower(static_cast<std::wint_t>(a[i])) != std::towlower(static_cast<std::wint_t>(b[i])))
            return false;
    return true;
}

mmBlock* findBlockByName(const BlockMap& blocks, const std::wstring& name)
{
    // The map keeps ownership of the block returned.
    for (const auto& [id, block] : blocks)
        if (block && blockNamesEqualIgnoringCase(block->name, name))
            return block.get();
    return nullptr;
}
