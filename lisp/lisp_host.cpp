/*
 * Keeps one host pointer for all threads; it is never null, but the host set must outlive its use.
 */
#include "lisp_host.h"

#include <atomic>

namespace {

LispHost silentHost;
std::atomic<LispHost*> currentHost{&silentHost};

} // namespace

void LispHost::addCommand(std::wstring_view, std::wstring_view, std::wstring_view, std::wstring_view, int) {}

void setLispHost(LispHost* host) noexcept
{
    currentHost.store(host ? host : &silentHost);
}

LispHost& lispHost() noexcept
{
    return *currentHost.load();
}
