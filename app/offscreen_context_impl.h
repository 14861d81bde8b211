#pragma once

#include "offscreen_context.h"

// Off-screen renderer contexts on an offscreen surface, sharing the views'
// lists, textures and buffers (the global share context).
class QtOffscreenContextProvider : public OffscreenContextProvider {
public:
    std::unique_ptr<OffscreenContext> makeContext() override;
};

// Installs the provider for the whole program; called once the application
// object exists.
void installOffscreenContexts();
