#include "tarvex_extension.h"

#include <atomic>

namespace {

// Written by the UI thread once it has carried a request out and read by the
// module's thread: release on set, acquire on read, so the module sees the
// answer written into its record before the flag.
std::atomic<bool> requestHandled{false};

} // namespace

void IsThreadMsgPosted(bool& handled)
{
    handled = requestHandled.load(std::memory_order_acquire);
}

void ClearThreadMsgPosted()
{
    requestHandled.store(false, std::memory_order_release);
}

void markRequestHandled()
{
    requestHandled.store(true, std::memory_order_release);
}
