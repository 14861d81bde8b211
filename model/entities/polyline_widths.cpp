#include "polyline_widths.h"

#include <deque>
#include <mutex>

bool PolylineWidths::empty() const
{
    const auto zero = [](const std::vector<double>& list) {
        for (const double w : list)
            if (w != 0.0)
                return false;
        return true;
    };
    return constant == 0.0 && zero(start) && zero(end) && fit.flags == 0;
}

namespace {

// Entries by key - 1; freed keys are handed out again. Files are read and
// entities copied on more than one thread, hence the lock; polylines without
// widths never take it. An entry stays where it is while others are added,
// and only its owner changes it.
class WidthStore {
public:
    std::uint32_t add(const PolylineWidths& widths)
    {
        std::lock_guard lock(mutex_);
        if (free_.empty()) {
            entries_.push_back(widths);
            return static_cast<std::uint32_t>(entries_.size());
        }
        const std::uint32_t key = free_.back();
        free_.pop_back();
        entries_[key - 1] = widths;
        return key;
    }

    const PolylineWidths* find(std::uint32_t key)
    {
        std::lock_guard lock(mutex_);
        return &entries_[key - 1];
    }

    void release(std::uint32_t key)
    {
        std::lock_guard lock(mutex_);
        entries_[key - 1] = PolylineWidths();
        free_.push_back(key);
    }

private:
    std::mutex mutex_;
    std::deque<PolylineWidths> entries_;
    std::vector<std::uint32_t> free_;
};

WidthStore& store()
{
    static WidthStore* const instance = new WidthStore(); // outlives every entity
    return *instance;
}

} // namespace

PolylineWidthsRef::PolylineWidthsRef(const PolylineWidthsRef& other)
    : key_(other.key_ ? store().add(*store().find(other.key_)) : 0)
{
}

PolylineWidthsRef& PolylineWidthsRef::operator=(const PolylineWidthsRef& other)
{
    if (this != &other) {
        if (other.key_)
            set(*store().find(other.key_));
        else
            set(PolylineWidths());
    }
    return *this;
}

PolylineWidthsRef::~PolylineWidthsRef()
{
    if (key_)
        store().release(key_);
}

const PolylineWidths* PolylineWidthsRef::get() const
{
    return key_ ? store().find(key_) : nullptr;
}

void PolylineWidthsRef::set(const PolylineWidths& widths)
{
    if (key_) {
        store().release(key_);
        key_ = 0;
    }
    if (!widths.empty())
        key_ = store().add(widths);
}
