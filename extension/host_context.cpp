/*
 * Reaches the active drawing through the active view and gives the display requests default bodies
 * that do nothing.
 */
#include "host_context.h"

#include "my_view.h"

DrawingData* HostContext::activeDrawing()
{
    CMyView* view = activeView();
    return view ? view->drawing : nullptr;
}

// Not pure virtual, so a host without these displays need not override them.
void HostContext::setCommandWindowText(const QString&) {}
void HostContext::showProgress(const QString&) {}
void HostContext::setProgressPos(int) {}
void HostContext::hideProgress() {}
void HostContext::addToolbar(const QString&, const std::vector<ModuleToolbarEntry>&) {}
