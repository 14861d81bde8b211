#pragma once

#include <memory>

// A GL context of an off-screen renderer's own, current from the moment it
// is made; destroying it frees it and makes the context that was current
// before it current again (none when there was none).
class OffscreenContext {
public:
    virtual ~OffscreenContext() = default;
    // Makes it current again: a repaint in between (a progress bar, a
    // window's composition) may have made another context current.
    virtual void makeCurrent() = 0;
};

// Where off-screen renderers get their contexts. The application installs
// one that shares the views' objects; the default makes none, so a
// renderer without one fails to initialise. Render code never creates a
// context itself.
class OffscreenContextProvider {
public:
    virtual ~OffscreenContextProvider() = default;
    // A new context, already current; null when none can be made.
    virtual std::unique_ptr<OffscreenContext> makeContext() { return nullptr; }
};

OffscreenContextProvider& offscreenContextProvider();
// Installs a provider (not owned); nullptr goes back to the default.
void setOffscreenContextProvider(OffscreenContextProvider* provider);
