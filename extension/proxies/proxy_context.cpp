/*
 * Gathers the active view, drawing and space into the ProxyTarget that the proxy code works from,
 * passes work to the UI thread, and gives new entities the current working attributes.
 */
#include "proxy_context.h"

#include "api_support.h"
#include "drawing_data.h"
#include "my_view.h"
#include "object.h"
#include "ui_thread.h"
#include "working_attributes.h"

bool proxyTarget(ProxyTarget& target)
{
    const ApiTarget api = apiTarget();
    if (api.view == nullptr || api.drawing == nullptr || api.space == nullptr)
        return false;
    target.view = api.view;
    target.drawing = api.drawing;
    target.space = api.space;
    target.glyphs = api.view->glyphTable;
    target.greyLevel = api.view->greyLevel;
    target.outputMode = api.view->outputMode;
    return true;
}

void runOnUiThread(const std::function<void()>& f)
{
    onUiThread(f);
}

void applyWorkingAttributes(mmObject& entity)
{
    // Colour, line weight and linetype each come as a value with its setting, and the two have to
    // be assigned together to agree.
    const WorkingAttributes& w = workingAttributes();
    entity.layerId = w.layerId;
    entity.color = w.color;
    entity.colorSetting = w.colorSetting;
    entity.shown = w.layerShown;
    entity.lineWeight = w.lineWeight;
    entity.lineWeightSetting = w.lineWeightSetting;
    entity.lineType = w.lineType;
    entity.lineTypeSetting = w.lineTypeSetting;
}
