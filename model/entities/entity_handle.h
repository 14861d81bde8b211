#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

class mmObject;

// Counting for the handles below; defined with mmObject, which holds the count.
void retainEntity(const mmObject* entity) noexcept;
void releaseEntity(const mmObject* entity) noexcept;
long entityUseCount(const mmObject* entity) noexcept;

// A shared handle to an entity, one pointer wide: the count lives in the
// entity (a million lines would otherwise each carry a separate count block
// and a two-pointer list slot). Used as a std::shared_ptr is: copies share,
// the last one deletes the entity through the memory it came from.
template <class T>
class EntityHandle {
public:
    using element_type = T;

    constexpr EntityHandle() noexcept = default;
    constexpr EntityHandle(std::nullptr_t) noexcept {}
    // Shares the entity (which may be held by other handles already).
    explicit EntityHandle(T* entity) noexcept : entity_(entity) { retain(); }
    // Takes over what a clone or factory made with new.
    template <class U>
        requires std::is_convertible_v<U*, T*>
    EntityHandle(std::unique_ptr<U>&& owned) noexcept : EntityHandle(static_cast<T*>(owned.release()))
    {
    }
    EntityHandle(const EntityHandle& other) noexcept : entity_(other.entity_) { retain(); }
    EntityHandle(EntityHandle&& other) noexcept : entity_(std::exchange(other.entity_, nullptr)) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    EntityHandle(const EntityHandle<U>& other) noexcept : EntityHandle(static_cast<T*>(other.get()))
    {
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    EntityHandle(EntityHandle<U>&& other) noexcept : entity_(static_cast<T*>(other.detach()))
    {
    }
    ~EntityHandle() { release(); }

    EntityHandle& operator=(EntityHandle other) noexcept
    {
        swap(other);
        return *this;
    }
    EntityHandle& operator=(std::nullptr_t) noexcept
    {
        reset();
        return *this;
    }

    void reset() noexcept { EntityHandle().swap(*this); }
    void reset(T* entity) noexcept { EntityHandle(entity).swap(*this); }
    void swap(EntityHandle& other) noexcept { std::swap(entity_, other.entity_); }

    T* get() const noexcept { return entity_; }
    T& operator*() const noexcept { return *entity_; }
    T* operator->() const noexcept { return entity_; }
    explicit operator bool() const noexcept { return entity_ != nullptr; }
    long use_count() const noexcept { return entity_ ? entityUseCount(entity_) : 0; }

    // Hands the entity over uncounted, leaving this handle empty; for the
    // converting move alone.
    T* detach() noexcept { return std::exchange(entity_, nullptr); }

private:
    void retain() const noexcept
    {
        if (entity_)
            retainEntity(entity_);
    }
    void release() noexcept
    {
        if (entity_)
            releaseEntity(std::exchange(entity_, nullptr));
    }

    T* entity_ = nullptr;
};

template <class T, class U>
bool operator==(const EntityHandle<T>& a, const EntityHandle<U>& b) noexcept
{
    return a.get() == b.get();
}

template <class T>
bool operator==(const EntityHandle<T>& a, std::nullptr_t) noexcept
{
    return !a;
}

template <class T, class U>
std::strong_ordering operator<=>(const EntityHandle<T>& a, const EntityHandle<U>& b) noexcept
{
    return std::compare_three_way{}(a.get(), b.get());
}

template <class T, class U>
EntityHandle<T> static_pointer_cast(const EntityHandle<U>& handle) noexcept
{
    return EntityHandle<T>(static_cast<T*>(handle.get()));
}

template <class T, class U>
EntityHandle<T> dynamic_pointer_cast(const EntityHandle<U>& handle) noexcept
{
    return EntityHandle<T>(dynamic_cast<T*>(handle.get()));
}

template <class T, class U>
EntityHandle<T> const_pointer_cast(const EntityHandle<U>& handle) noexcept
{
    return EntityHandle<T>(const_cast<T*>(handle.get()));
}

template <class T>
struct std::hash<EntityHandle<T>> {
    std::size_t operator()(const EntityHandle<T>& handle) const noexcept { return std::hash<T*>()(handle.get()); }
};

using EntityPtr = EntityHandle<mmObject>;
