#pragma once

#include <QImage>
#include <QString>

#include <vector>

class CCustomEdit2;
class CMyView;
class DrawingData;

// One button of a module's toolbar: the command id it sends, its picture
// and its tooltip.
struct ModuleToolbarEntry {
    unsigned int commandId = 0;
    QImage image;
    QString tooltip;
};

// What the module host reaches of the program around it: the main frame in
// the program, a typed session in tests. UI thread only.
class HostContext {
public:
    virtual ~HostContext() = default;
    // The command line bound to the active view; null when there is none.
    virtual CCustomEdit2* commandLine() = 0;
    // The active drawing view; null when no drawing is open.
    virtual CMyView* activeView() = 0;
    // The drawing the active view shows; null without one.
    DrawingData* activeDrawing();
    // The window text of the command window.
    virtual void setCommandWindowText(const QString& text);
    // The status bar's progress display.
    virtual void showProgress(const QString& text);
    virtual void setProgressPos(int position);
    virtual void hideProgress();
    // A toolbar category named name with one panel of buttons.
    virtual void addToolbar(const QString& name, const std::vector<ModuleToolbarEntry>& buttons);
};
