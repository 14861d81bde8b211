/*
 * Keeps one process-wide provider pointer, not owned, so lookups reach a static default while it
 * is null.
 */
#include "offscreen_context.h"

namespace {

OffscreenContextProvider* installed = nullptr;

} // namespace

OffscreenContextProvider& offscreenContextProvider()
{
    static OffscreenContextProvider none;
    return installed ? *installed : none;
}

void setOffscreenContextProvider(OffscreenContextProvider* provider)
{
    installed = provider;
}
