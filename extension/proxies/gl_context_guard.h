#pragma once

#include "my_view.h"
#include "raster_image_def.h"

// Makes the view's GL context current for the guard's lifetime, unless a
// context is current already (a paint, or a test's headless context).
class GlContextGuard {
public:
    explicit GlContextGuard(CMyView& view) : view_(view)
    {
        if (!glContextCurrent() && view_.host != nullptr)
            made_ = view_.host->makeContextCurrent();
    }
    ~GlContextGuard()
    {
        if (made_)
            view_.host->doneContextCurrent();
    }
    GlContextGuard(const GlContextGuard&) = delete;
    GlContextGuard& operator=(const GlContextGuard&) = delete;

private:
    CMyView& view_;
    bool made_ = false;
};
