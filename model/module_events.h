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
};

// Installs the sink that receives the model's notifications; nullptr puts the
// silent default back. Returns the sink that was installed before. The sink
// must outlive its installation.
ModuleEventSink* installModuleEventSink(ModuleEventSink* sink);

// Calls the installed sink's onObjectCreated with the id.
void fireObjectCreated(int32_t id);
