#pragma once

// Environments: name bindings chained outward to the one global environment.

#include "lisp_cell.h"

#include <atomic>
#include <cstddef>
#include <span>
#include <string_view>
#include <unordered_map>

// The error text of one evaluation: at most 299 characters and the
// terminating zero, so it fits the buffers the module copies it into.
class LispErrorText {
public:
    static constexpr std::size_t capacity = 300;

    bool empty() const noexcept { return length_ == 0; }
    void clear() noexcept;
    // Replaces the text; what does not fit is cut.
    void set(std::wstring_view text) noexcept;
    std::wstring_view view() const noexcept { return {buffer_, length_}; }
    const wchar_t* c_str() const noexcept { return buffer_; }

private:
    wchar_t buffer_[capacity] = {};
    std::size_t length_ = 0;
};

class LispEnvironment : public LispNode {
public:
    LispEnvironment() { live_.fetch_add(1, std::memory_order_relaxed); }
    ~LispEnvironment() override { live_.fetch_sub(1, std::memory_order_relaxed); }
    // Binds each parameter's name to the argument at its position; a
    // parameter without an argument is bound to nil.
    LispEnvironment(const LispList& parameters, std::span<const LispCell> arguments, LispEnvironment* outer);
    LispEnvironment(const LispEnvironment&) = delete;
    LispEnvironment& operator=(const LispEnvironment&) = delete;

    // A new call environment, owned by the returned reference.
    static LispEnvironmentRef make(const LispList& parameters, std::span<const LispCell> arguments,
                                   LispEnvironment* outer);

    // The cell bound to the name here; an absent name is first bound to an
    // empty symbol.
    LispCell& operator[](const LispText& name);
    // The cell bound to the name here, or null.
    LispCell* binding(const LispText& name) noexcept;
    // The name is bound here no more.
    void unbind(const LispText& name) noexcept { bindings_.erase(name); }
    // The innermost binding of the name along the chain, or null.
    LispCell* findBinding(const LispText& name) noexcept;
    // The innermost environment of the chain that binds the name; for an
    // unbound name the undefined-symbol message and the outermost one.
    LispEnvironment* find(const LispText& name, LispErrorText& errorText);
    LispEnvironment* outer() const noexcept { return outer_.get(); }

    // Closures stored in an environment's own bindings make a cycle that
    // counting alone never frees. At the end of its call, and whenever a
    // reference to an environment that outlived its call goes, the bindings
    // are dropped once nothing but such closures and that last reference
    // (held) refer to it.
    void endCall() noexcept;
    void dropIfOnlySelfReferenced(std::uint32_t held) noexcept;
    bool outlivedCall() const noexcept { return outlivedCall_.load(std::memory_order_relaxed); }
    // How many environments exist: what a leak of call environments shows in.
    static long liveCount() noexcept { return live_.load(std::memory_order_relaxed); }

private:
    std::unordered_map<LispText, LispCell, LispTextHash> bindings_;
    LispEnvironmentRef outer_;
    std::atomic<bool> outlivedCall_{false};
    static inline std::atomic<long> live_{0};
};

// The module-wide environment in which every evaluation starts.
extern LispEnvironment globalEnvironment;
