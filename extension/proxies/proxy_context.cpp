#include "proxy_context.h"

#include "drawing_data.h"
#include "my_view.h"
#include "object.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <atomic>

namespace {
std::atomic<CMyView*> g_proxyView{nullptr};
}

void setProxyView(CMyView* view)
{
    g_proxyView.store(view);
}

bool proxyTarget(ProxyTarget& target)
{
    CMyView* view = g_proxyView.load();
    if (view == nullptr || view->drawing == nullptr)
        return false;
    EntitySpace* space = view->activeSpace();
    if (space == nullptr)
        return false;
    target.view = view;
    target.drawing = view->drawing;
    target.space = space;
    target.glyphs = view->glyphTable;
    target.greyLevel = view->greyLevel;
    target.outputMode = view->outputMode;
    return true;
}

void runOnUiThread(const std::function<void()>& f)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() == app->thread()) {
        f();
        return;
    }
    QMetaObject::invokeMethod(app, f, Qt::BlockingQueuedConnection);
}

void applyWorkingAttributes(mmObject& entity)
{
    entity.layerId = 0;
    entity.color = 0;
    entity.colorSetting = 0;
    entity.shown = false;
    entity.lineWeight = 0;
    entity.lineWeightSetting = 0;
    entity.lineType = 0;
    entity.lineTypeSetting = 0;
}
