// Puts the properties palette into the program's "Properties" pane. Built
// into the program itself (not the library), so its registration runs at
// start-up.
#include "child_frame.h"
#include "color_dialog.h"
#include "hatch_dialogs.h"
#include "pattern_preview_timer.h"
#include "document.h"
#include "grid_dialogs.h"
#include "main_frame.h"
#include "message_box.h"
#include "module_events.h"
#include "my_view.h"
#include "panes_command_window.h"
#include "properties_palette_hook.h"
#include "properties_pane.h"
#include "view_keys.h"

#include <QFileDialog>

namespace {

// The palette's view of the main frame: the active child frame's drawing and
// the space its active view works on.
class MainFramePaletteHost final : public PaletteHost, public GridDialogs {
public:
    // Only a reference is kept, so the frame has to outlive this host.
    explicit MainFramePaletteHost(CMainFrame& frame) : frame_(frame) {}

    DrawingData* drawing() override
    {
        CChildFrame* child = boundFrame();
        return child ? &child->drawing : nullptr;
    }

    EntitySpace* activeSpace() override
    {
        CChildFrame* child = boundFrame();
        if (!child)
            return nullptr;
        // Without an active view the child frame still has a drawing, and its model space is used.
        if (child->activeView)
            return child->activeView->activeSpace();
        return &child->drawing.model;
    }

    ViewContext viewContext() override
    {
        CMyView* view = activeView();
        // The view's own flag tells whether the context is for paper space. Without a view the
        // palette gets a default context.
        return view ? view->entityContext(view->paperSpaceActive) : ViewContext{};
    }

    void markModified() override
    {
        // A child frame may have no document, in which case there is nothing to mark.
        if (CChildFrame* child = boundFrame(); child && child->document())
            child->document()->setModified(true);
    }

    void requestRegen() override
    {
        if (CMyView* view = activeView())
            view->requestRegen();
    }

    void objectModified(int32_t id) override { fireObjectModified(id); }

    void reloadRasters() override
    {
        if (CMyView* view = activeView())
            view->reloadRasters = true;
    }

    void showMessage(const std::wstring& text) override { showMessageBox(QString::fromStdWString(text), &frame_); }

    void reapplyLayerProperties() override { frame_.reapplyLayerProperties(); }

    void escape() override
    {
        CMyView* view = activeView();
        if (!view || !frame_.commandDialog)
            return;
        // The command line is attached to the active view first, so that Esc is handled with that
        // view attached.
        frame_.attachCommandLine(view);
        frame_.commandDialog->model().onKeyDown(keys::Esc);
    }

    bool chooseHatchPattern(HatchPattern& chosen) override
    {
        const PatternPreviewBuilder& previews = patternPreviews();
        CHatchPatternsDlg dialog(&previews.previewPatterns(), previews, &frame_);
        // Cancelling becomes -1, so one range test covers both a cancelled dialog and an index
        // outside the list. In either case chosen is left untouched.
        const int index = dialog.exec() == QDialog::Accepted ? dialog.chosenIndex() : -1;
        if (index < 0 || index >= static_cast<int>(previews.previewPatterns().size()))
            return false;
        chosen = previews.previewPatterns()[static_cast<std::size_t>(index)];
        return true;
    }

    bool chooseColor(QWidget* parent, std::uint32_t& color) override
    {
        CColorDlg dialog(parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        color = dialog.chosenColor();
        return true;
    }

    bool chooseFile(QWidget* parent, const std::wstring& path, const std::wstring& filter,
                    std::wstring& chosen) override
    {
        // "Images (*.jpg;*.tif;*.bmp)|*.jpg; *.tif; *.bmp||" -> "Images (*.jpg *.tif *.bmp)"
        QString description = QString::fromStdWString(filter).section(QLatin1Char('|'), 0, 0);
        // Qt expects the patterns inside the parentheses to be separated by spaces and uses ";;"
        // between filters, so the single semicolons have to go.
        description.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString file = QFileDialog::getOpenFileName(parent, QString(), QString::fromStdWString(path), description);
        if (file.isEmpty())
            return false;
        chosen = file.toStdWString();
        return true;
    }

    void showMessage(QWidget* parent, const std::wstring& text) override
    {
        showMessageBox(QString::fromStdWString(text), parent);
    }

private:
    // The palette works only while a child frame is active.
    CChildFrame* boundFrame() const { return frame_.activeMdiChild() ? frame_.activeChildFrame : nullptr; }
    // Null both without an active child frame and when that frame has no active view, so callers
    // test the result once.
    CMyView* activeView() const
    {
        CChildFrame* child = boundFrame();
        return child ? child->activeView : nullptr;
    }

    CMainFrame& frame_;
};

// The initializer does the work: it installs the factory as a side effect, and the value true only
// gives the constant something to hold.
const bool registered = [] {
    installPropertiesPaletteFactory([](CMainFrame& frame) {
        // One object serves as both the palette's host and the grid's dialogs. The pane gets it by
        // reference and does not own it.
        auto* host = new MainFramePaletteHost(frame);
        auto* pane = new PropertiesPane(*host);
        pane->grid().setDialogs(host);
        // Ties the host's life to the pane's. The signal comes from a base class destructor, after
        // PropertiesPane's own destructor body has run, so that body can still use the host.
        QObject::connect(pane, &QObject::destroyed, [host] { delete host; });
        return PropertiesPaletteParts{pane, pane};
    });
    return true;
}();

} // namespace
