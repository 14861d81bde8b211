/*
 * Passes model events to the one installed sink through an atomic pointer. A silent sink stands in
 * when no other is installed, so the pointer is never null and the fire functions call through it
 * unchecked.
 */
#include "module_events.h"

#include <atomic>

void ModuleEventSink::onObjectModified(int32_t) {}
void ModuleEventSink::onObjectDeleted(int32_t) {}
void ModuleEventSink::onCommandBegin(const std::wstring&) {}
void ModuleEventSink::onCommandEnd(const std::wstring&) {}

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
    // The silent sink is reported as nullptr, so a caller can hand the result back later to
    // restore the earlier state.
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

void fireCommandBegin(const std::wstring& text)
{
    installedSink.load()->onCommandBegin(text);
}

void fireCommandEnd(const std::wstring& name)
{
    installedSink.load()->onCommandEnd(name);
}
