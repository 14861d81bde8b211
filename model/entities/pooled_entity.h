#pragma once

#include "object.h"

#include <cstddef>
#include <utility>

// A new entity, its object from the small-block pool (file readers make them
// by the million).
template <class T, class... Args>
EntityHandle<T> makePooledEntity(Args&&... args)
{
    return EntityHandle<T>(new T(std::forward<Args>(args)...));
}

// Memory its maker owns that entities are placed in instead of the pool (a
// large editing step's snapshots): told when each one placed in it is gone.
class EntityPlacement {
public:
    // After the entity's destructor ran.
    virtual void placedEntityGone() noexcept = 0;

protected:
    ~EntityPlacement() = default;
};

// A placed entity's memory starts with its owner, the object follows.
constexpr std::size_t PlacementHeaderBytes = 8;

// A new entity at memory of PlacementHeaderBytes + sizeof(T) bytes, aligned
// to 8, which the owner is told of when the entity goes.
template <class T>
EntityHandle<T> placeEntity(void* memory, EntityPlacement& owner)
{
    *static_cast<EntityPlacement**>(memory) = &owner;
    T* entity = new (static_cast<char*>(memory) + PlacementHeaderBytes) T();
    markPlacedEntity(*entity);
    return EntityHandle<T>(entity);
}
