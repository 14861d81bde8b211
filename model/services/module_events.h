#pragma once

#include <cstdint>
#include <string>

// What the drawing model announces to extension modules. The module host
// installs its own sink; until then a sink that does nothing is in place.
// Worker threads of modules add entities too, so the installed sink is read
// atomically.
class ModuleEventSink {
public:
    virtual ~ModuleEventSink() = default;
    // An entity with this object id has just been added to its space.
    virtual void onObjectCreated(int32_t id) = 0;
    // The entity's geometry or attributes changed in place.
    virtual void onObjectModified(int32_t id);
    // The entity was erased.
    virtual void onObjectDeleted(int32_t id);
    // A new command line is about to be routed: the text as typed, its
    // prefixes stripped.
    virtual void onCommandBegin(const std::wstring& text);
    // A command ended: the newest entry of the recent-command list.
    virtual void onCommandEnd(const std::wstring& name);
};

// Installs the sink that receives the model's notifications; nullptr puts the
// silent default back. Returns the sink that was installed before. The sink
// must outlive its installation.
ModuleEventSink* installModuleEventSink(ModuleEventSink* sink);

// Calls the installed sink's onObjectCreated with the id.
void fireObjectCreated(int32_t id);
void fireObjectModified(int32_t id);
void fireObjectDeleted(int32_t id);
void fireCommandBegin(const std::wstring& text);
void fireCommandEnd(const std::wstring& name);
