#pragma once

// The host of a view drawn headless: its framebuffer is the one the test
// or benchmark made.
#include "view_host.h"

class FramebufferHost : public ViewHost {
public:
    unsigned int framebuffer = 0;
    unsigned int defaultFramebufferObject() const override { return framebuffer; }
};
