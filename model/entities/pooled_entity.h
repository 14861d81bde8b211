#pragma once

#include "small_block_pool.h"

#include <memory>

// A new entity whose object and shared count live in one block of the
// small-block pool (file readers make them by the million).
template <class T>
std::shared_ptr<T> makePooledEntity()
{
    return std::allocate_shared<T>(PooledAllocator<T>());
}
