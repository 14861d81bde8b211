/*
 * Keeps the model's link to the main window: one process-wide pointer that starts at a do-nothing
 * object and is never null, so callers use the reference without a check. One shared set of
 * display values lives beside it.
 */
#include "frame_services.h"

void FrameServices::showProgress(const std::wstring&) {}
void FrameServices::setProgressPos(int) {}
void FrameServices::hideProgress() {}
void FrameServices::messageBox(const std::wstring&) {}
// False reports that no main window is bound.
bool FrameServices::resetLineTypeComboFont() { return false; }
void FrameServices::removeAllLineTypeItems() {}
void FrameServices::addLineTypeItem(const std::wstring&) {}
void FrameServices::selectLineTypeItem(int) {}
void FrameServices::onLineTypeTip() {}
void FrameServices::showCurrentLayer(const DrawingData&) {}

namespace {

FrameServices g_noServices;
FrameServices* g_services = &g_noServices;
DisplaySettings g_display;

} // namespace

FrameServices& frameServices()
{
    return *g_services;
}

void setFrameServices(FrameServices* services)
{
    g_services = services ? services : &g_noServices;
}

DisplaySettings& displaySettings()
{
    return g_display;
}
