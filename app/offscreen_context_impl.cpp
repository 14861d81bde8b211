/*
 * Creates OpenGL contexts bound to an offscreen surface and makes each current as it is built. The
 * context that was current before is remembered and comes back when the new one is destroyed.
 * Construction and destruction therefore have to nest on the same thread.
 */
#include "offscreen_context_impl.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPointer>

namespace {

class QtOffscreenContext : public OffscreenContext {
public:
    QtOffscreenContext() : previous_(QOpenGLContext::currentContext())
    {
        if (previous_)
            previousSurface_ = previous_->surface();
        context_.setShareContext(QOpenGLContext::globalShareContext());
        surface_.setFormat(context_.format());
        surface_.create();
        // The order matters: makeCurrent needs both a created context and a valid surface, and the
        // chain stops at the first failure.
        valid_ = context_.create() && surface_.isValid() && context_.makeCurrent(&surface_);
    }
    ~QtOffscreenContext() override
    {
        context_.doneCurrent();
        if (previous_ && previousSurface_)
            previous_->makeCurrent(previousSurface_);
    }
    void makeCurrent() override
    {
        if (valid_)
            context_.makeCurrent(&surface_);
    }
    bool valid() const { return valid_; }

private:
    QPointer<QOpenGLContext> previous_;
    QSurface* previousSurface_ = nullptr;
    QOpenGLContext context_;
    QOffscreenSurface surface_;
    bool valid_ = false;
};

} // namespace

std::unique_ptr<OffscreenContext> QtOffscreenContextProvider::makeContext()
{
    auto context = std::make_unique<QtOffscreenContext>();
    // Dropping the failed object runs its destructor, which restores the previous context.
    if (!context->valid())
        return nullptr;
    return context;
}

void installOffscreenContexts()
{
    static QtOffscreenContextProvider provider;
    setOffscreenContextProvider(&provider);
}
