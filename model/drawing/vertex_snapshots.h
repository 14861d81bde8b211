#pragma once

#include "point.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class mmObject;
struct EntitySpace;

// Whether a move, turn or scale of the entity changes nothing but its
// vertices: its grips and extents follow from them. Lines, the bulk of
// large drawings; every other class keeps state of its own beside them
// (angles, factors, bulges, built text) and is copied whole.
bool onlyVerticesTransform(const mmObject& entity);

// The vertices of entities whose edit changes nothing else, as an undo step
// keeps them: per entity its id and where its points start in one flat
// array, so a step over a million lines holds two arrays and no block per
// line.
class VertexSnapshots {
public:
    void reserve(std::size_t entities, std::size_t points);
    // Frees spare room once a step is filled.
    void trim();
    bool empty() const { return live_ == 0; }
    // Entities held.
    std::size_t size() const { return live_; }

    // Keeps the entity's vertices as they are now.
    void add(const mmObject& entity);
    // Copies entry `index` of another record into this one; returns the
    // index of the copy.
    std::size_t addFrom(const VertexSnapshots& other, std::size_t index);

    // Every kept entry: its index and id, in the order added.
    template <class Visit>
    void forEach(Visit&& visit) const
    {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].count >= 0)
                visit(i, entries_[i].id);
    }

    // Writes entry `index`'s points into the vertices of a whole copy of the
    // same entity and drops the entry; false, with nothing changed, when the
    // counts differ.
    bool moveInto(std::size_t index, mmObject& copy);

    // The kept points and the live entities of the same ids trade places,
    // bit for bit; the entities' grips and extents are rebuilt. An entry
    // without a matching live entity (a step taken in another space) drops
    // out.
    void swapWith(const EntitySpace& space);

private:
    struct Entry {
        int32_t id;
        int32_t count; // negative once dropped
        uint32_t first;
    };
    void drop(Entry& entry);

    std::vector<Entry> entries_;
    std::vector<mmPoint> points_;
    std::size_t live_ = 0;
};
