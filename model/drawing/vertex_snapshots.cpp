/*
 * Keeps the points of many entities in one flat array, with an entry for each that tells where its
 * run starts and how long it is. A dropped entry is just marked by a negative count, so indices
 * handed out earlier stay good. swapWith leaves the former live points in the same runs, ready for
 * the opposite swap.
 */
#include "vertex_snapshots.h"

#include "drawing_data.h"
#include "line.h"
#include "object.h"

#include <typeinfo>
#include <utility>

bool onlyVerticesTransform(const mmObject& entity)
{
    // The typeid test shuts out a class derived from mmLine, which could hold state beyond its
    // vertices.
    return entity.typeCode == EntityTypeLine && typeid(entity) == typeid(mmLine);
}

void VertexSnapshots::reserve(std::size_t entities, std::size_t points)
{
    entries_.reserve(entities);
    points_.reserve(points);
}

void VertexSnapshots::trim()
{
    // Only worth a copy when most of the room went unused (a step over
    // entities that were copied whole instead).
    if (entries_.capacity() > 2 * entries_.size())
        entries_.shrink_to_fit();
    if (points_.capacity() > 2 * points_.size())
        points_.shrink_to_fit();
}

void VertexSnapshots::add(const mmObject& entity)
{
    const int32_t count = entity.vertices.count;
    entries_.push_back({entity.id, count, static_cast<uint32_t>(points_.size())});
    const mmPoint* from = entity.vertices.points.data();
    points_.insert(points_.end(), from, from + count);
    ++live_;
}

std::size_t VertexSnapshots::addFrom(const VertexSnapshots& other, std::size_t index)
{
    const Entry& entry = other.entries_[index];
    entries_.push_back({entry.id, entry.count, static_cast<uint32_t>(points_.size())});
    // The other record must not be this one: growing points_ would leave this pointer dangling.
    const mmPoint* from = other.points_.data() + entry.first;
    points_.insert(points_.end(), from, from + entry.count);
    ++live_;
    return entries_.size() - 1;
}

void VertexSnapshots::drop(Entry& entry)
{
    // The points stay behind in points_, since removing them would shift the runs of later
    // entries.
    entry.count = -1;
    --live_;
}

bool VertexSnapshots::moveInto(std::size_t index, mmObject& copy)
{
    Entry& entry = entries_[index];
    if (copy.vertices.count != entry.count)
        return false;
    for (int32_t i = 0; i < entry.count; ++i)
        copy.vertices[i] = points_[entry.first + static_cast<uint32_t>(i)];
    drop(entry);
    return true;
}

void VertexSnapshots::swapWith(const EntitySpace& space)
{
    for (Entry& entry : entries_) {
        if (entry.count < 0)
            continue;
        mmObject* live = FindEntity(space, entry.id);
        if (!live || !onlyVerticesTransform(*live) || live->vertices.count != entry.count) {
            drop(entry);
            continue;
        }
        mmPoint* kept = points_.data() + entry.first;
        for (int32_t i = 0; i < entry.count; ++i)
            std::swap(live->vertices[i], kept[i]);
        live->refreshGrips();
        live->updateExtent();
    }
}
