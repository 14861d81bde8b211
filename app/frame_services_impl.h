#pragma once

#include "frame_services.h"
#include "view_services.h"

#include <string>

class CMainFrame;

// The main frame's answers to the drawing model: status-bar progress and
// message boxes. Worker threads (the hatch-pattern reader, module threads)
// call these too: their calls are posted to the UI thread and run there in
// order; a call made on the UI thread runs at once.
class MainFrameServices : public FrameServices {
public:
    explicit MainFrameServices(CMainFrame& frame) : frame_(frame) {}

    void showProgress(const std::wstring& text) override;
    void setProgressPos(int position) override;
    void hideProgress() override;
    void messageBox(const std::wstring& text) override;
    // True: a main frame is bound, so the linetype loader fills the table.
    bool resetLineTypeComboFont() override;
    void onLineTypeTip() override;
    void showCurrentLayer(const DrawingData& drawing) override;

private:
    CMainFrame& frame_;
};

// The views' status-bar calls, answered by the main frame.
class MainFrameStatusLink : public StatusBarLink {
public:
    explicit MainFrameStatusLink(CMainFrame& frame) : frame_(frame) {}

    void setSpaceText(bool paper) override;
    void setCoordText(const std::wstring& text) override;

private:
    CMainFrame& frame_;
};
