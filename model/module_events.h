#pragma once

#include <cstdint>

// What the drawing model announces to extension modules. The module host
// installs its own sink; until then a sink that does nothing is in place.
// Worker threads of modules add entities too, so the installed sink is read
// atomically.
class ModuleEventSink {
public:
    virtual ~ModuleEventSink() = default;
    // An entity with this object id has just been added to its space.
    virtual void onObjectCreated(int32_t id) = 0;
    // The entity has just been changed in place (moved, turned, scaled).
    virtual void onObjectModified(int32_t) {}
    // The entity is about to be erased (its erased flag set).
    virtual void onObjectDeleted(int32_t) {}
};

// Installs the sink that receives the model's notifications; nullptr puts the
// silent default back. Returns the sink that was installed before. The sink
// must outlive its installation.
ModuleEventSink* installModuleEventSink(ModuleEventSink* sink);

// Calls the installed sink's onObjectCreated with the id.
void fireObjectCreated(int32_t id);
// Calls the installed sink's onObjectModified or onObjectDeleted with the id.
void fireObjectModified(int32_t id);
void fireObjectDeleted(int32_t id);
