#pragma once

#include <string>

class DrawingData;

// What the drawing model asks of the main window: status-bar progress, a
// message box, and the ribbon's linetype combo. The application installs an
// implementation built on widgets; until then every call is a no-op, so the
// model runs headless.
class FrameServices {
public:
    virtual ~FrameServices() = default;

    // Status-bar progress: text in the first extended element, then a
    // position from 0 to 100.
    virtual void showProgress(const std::wstring& text);
    virtual void setProgressPos(int position);
    virtual void hideProgress();

    // A message box with an OK button. The hatch-pattern reader calls it from
    // its worker thread, so an implementation hands it to the UI thread.
    virtual void messageBox(const std::wstring& text);

    // The ribbon linetype combo. resetLineTypeComboFont resets the item font,
    // binds the combo to the main window when it is not bound yet and tells
    // whether a main window is bound.
    virtual bool resetLineTypeComboFont();
    virtual void removeAllLineTypeItems();
    virtual void addLineTypeItem(const std::wstring& name);
    virtual void selectLineTypeItem(int index);

    // The one-time hint about extending the linetype file, shown after the
    // user picks a linetype when ConsumeLineTypeTip() allows it.
    virtual void onLineTypeTip();

    // The drawing's current layer changed: the ribbon's layer box shows it
    // when the drawing is the active one.
    virtual void showCurrentLayer(const DrawingData& drawing);
};

// The installed services; the no-op default when none is installed.
FrameServices& frameServices();
// Installs services (not owned); nullptr goes back to the no-op default.
void setFrameServices(FrameServices* services);

// Display values the main frame holds and entity drawing reads.
struct DisplaySettings {
    // Line weights shown (setting dispLineWeight, on when missing): selected
    // outlines draw 2 wide instead of 1 and linetype dots 2 pixels instead of 1.
    bool lineWeightDisplay = true;
    // Size of drawn points in pixels (setting PointSize).
    int pointSize = 4;
};

DisplaySettings& displaySettings();
