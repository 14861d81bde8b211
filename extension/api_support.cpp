/*
 * Helpers shared by the API functions: comparing text without regard to case, switching what the
 * view takes as its next input, and finding what a call works on. apiTarget begins at the
 * installed host, and drawing and space are filled only through the active view, so a caller that
 * tests the deepest member it needs has tested the ones before it. The command line is looked up
 * separately and can be null beside a valid view.
 */
#include "api_support.h"

#include "command_line.h"
#include "my_view.h"

#include <cwctype>

std::wstring upperCase(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return text;
}

bool equalsIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::towupper(static_cast<wint_t>(a[i])) != std::towupper(static_cast<wint_t>(b[i])))
            return false;
    }
    return true;
}

void applyUserInputMode(CMyView& view, CCustomEdit2* line, int mode, bool withBase, double x, double y, double z)
{
    switch (mode) {
    case 1:
        view.inputMode = 1;
        view.moduleInputMode = withBase ? 2 : 1;
        if (withBase)
            view.moduleBasePoint = mmPoint(x, y, z);
        break;
    case 3:
        view.inputMode = 2;
        view.moduleInputMode = 3;
        view.singlePick = false;
        break;
    case 4:
        view.inputMode = 2;
        view.moduleInputMode = 4;
        view.singlePick = true;
        break;
    default:
        view.inputMode = 0;
        view.moduleInputMode = 0;
        break;
    }
    // Mode 5 takes the default branch, which zeroes both input modes, and then turns textMode on
    // here; modes 0, 1, 3 and 4 turn it off. Mode 2 and values outside 0 to 5 leave textMode as it
    // was.
    if (line && mode >= 0 && mode <= 5 && mode != 2)
        line->textMode = mode == 5;
    invalidateView(view);
}

void invalidateView(CMyView& view)
{
    if (view.host)
        view.host->requestRepaint();
}

ApiTarget apiTarget()
{
    ApiTarget target;
    target.host = currentExtensionHost();
    if (!target.host)
        return target;
    target.view = target.host->context().activeView();
    target.line = target.host->context().commandLine();
    if (target.view) {
        target.drawing = target.view->drawing;
        if (target.drawing)
            target.space = target.view->activeSpace();
    }
    return target;
}
