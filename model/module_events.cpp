/*
 * Forwards object notifications to the one installed sink through an atomic pointer that is never
 * null, since a silent sink stands in.
 */
#include "module_events.h"

#include <atomic>

namespace {

class SilentSink final : public ModuleEventSink {
public:
    void onObjectCreated(int32_t) override {}
};

SilentSink silentSink;
std::atomic<ModuleEventSink*> installedSink{&silentSink};

} // namespace

ModuleEventSink* installModuleEventSink(ModuleEventSink* sink)
{
    ModuleEventSink* previous = installedSink.exchange(sink ? sink : &silentSink);
    // The silent sink comes back as nullptr, so passing the result back restores it.
    return previous == &silentSink ? nullptr : previous;
}

void fireObjectCreated(int32_t id)
{
    installedSink.load()->onObjectCreated(id);
}

void fireObjectModified(int32_t id)
{
    installedSink.load()->onObjectModified(id);
}

void fireObjectDeleted(int32_t id)
{
    installedSink.load()->onObjectDeleted(id);
}
