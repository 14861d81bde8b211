/*
 * Do-nothing bodies for the services a view calls, plus the places where real ones are installed.
 * The status bar and the raster insertion are reached through a pointer that starts at a silent
 * object, so callers get a usable reference before anything is installed. The timers and window
 * have no setter here, just one shared silent instance each.
 */
#include "view_services.h"

void ViewTimerService::startTimer(int, int) {}
void ViewTimerService::killTimer(int) {}

bool ViewWindow::makeCurrent()
{
    return false;
}
void ViewWindow::doneCurrent() {}
void ViewWindow::takeFocus() {}
void ViewWindow::setCursorHidden(bool) {}
bool ViewWindow::cursorPosition(PixelPoint&)
{
    // The position is left untouched, so a caller may use it only after a true result.
    return false;
}
void ViewWindow::postMouseMove(PixelPoint) {}
void ViewWindow::repaintNow() {}

void CommandLineLink::runLine(const std::wstring&, bool) {}
void CommandLineLink::showPrompt(const std::wstring&) {}
void CommandLineLink::clearInputModes() {}
bool CommandLineLink::typingLine() const
{
    return false;
}
bool CommandLineLink::moduleClick(bool, int)
{
    return false;
}
void CommandLineLink::setPendingMessage(const std::wstring&) {}
void CommandLineLink::refuseTypedNumber(const std::wstring&) {}
void CommandLineLink::forwardKey(int, wchar_t) {}
void CommandLineLink::appendChar(wchar_t, bool) {}
void CommandLineLink::caretToPromptEnd() {}
void CommandLineLink::viewClosed(const CMyView*) {}

void StatusBarLink::setSpaceText(bool) {}
void StatusBarLink::setCoordText(const std::wstring&) {}

void RasterInsertion::insertRasterFile(CMyView&, const std::wstring&) {}

namespace {

StatusBarLink g_silentStatus;
StatusBarLink* g_status = &g_silentStatus;
RasterInsertion g_noInsertion;
RasterInsertion* g_insertion = &g_noInsertion;

} // namespace

StatusBarLink& statusBar()
{
    return *g_status;
}

void setStatusBar(StatusBarLink* link)
{
    // The pointer never becomes null, which lets statusBar() dereference it untested. Only the
    // address is kept, so a link must be uninstalled before it is destroyed.
    g_status = link ? link : &g_silentStatus;
}

RasterInsertion& rasterInsertion()
{
    return *g_insertion;
}

void setRasterInsertion(RasterInsertion* insertion)
{
    g_insertion = insertion ? insertion : &g_noInsertion;
}

ViewTimerService& silentTimers()
{
    static ViewTimerService timers;
    return timers;
}

ViewWindow& silentWindow()
{
    static ViewWindow window;
    return window;
}
