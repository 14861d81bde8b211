// The main frame's command handlers and its update table.
#include "main_frame.h"
#include "main_frame_commands.h"

#include "app_settings.h"
#include "application_menu.h"
#include "block_explorer.h"
#include "carried_record_copy.h"
#include "child_frame.h"
#include "dimstyle_dialogs.h"
#include "document.h"
#include "dwg_import.h"
#include "dxf_context.h"
#include "dxf_import_blocks.h"
#include "help_page.h"
#include "layer_combo.h"
#include "layer_write_back.h"
#include "layers_dialog.h"
#include "linetype_combo.h"
#include "message_box.h"
#include "my_view.h"
#include "panes.h"
#include "panes_command_window.h"
#include "print_commands.h"
#include "read_notices.h"
#include "render_state.h"
#include "ribbon.h"
#include "ribbon_elements.h"
#include "status_bar.h"
#include "system_variables.h"
#include "tarvex_app.h"
#include "window_layout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QTabWidget>
#include <QTimerEvent>
#include <QUrl>

#include <map>

namespace {

// The slot lives in a function-local static, so it is built on the first call and handed out by
// reference for setXrefFileChooser to replace. It may hold an empty function;
// insertDrawingsAsBlocks tests for that before calling it.
CMainFrame::XrefFileChooser& xrefChooser()
{
    static CMainFrame::XrefFileChooser chooser = [](QWidget* parent) {
        return QFileDialog::getOpenFileNames(parent, QStringLiteral("Browse block or XREF..."), QString(),
                                             QStringLiteral("Drawing files (*.dxf *.dwg)"));
    };
    return chooser;
}

// Same pattern as xrefChooser: a replaceable runner whose default opens the page setup dialog.
// addNewLayout tests it, so an empty runner means a new layout is made without asking for a page
// setup.
LayoutPageSetup& layoutPageSetup()
{
    static LayoutPageSetup runner = [](CMyView& view, QWidget* parent) { pageSetupDialog(view, parent); };
    return runner;
}

// What the import asks of the window the blocks go to: the view's offset,
// glyphs and grey level.
class XrefHost : public DxfHost {
public:
    // The view is borrowed, not owned, and must outlive the host. Its values are read at each call
    // instead of being copied here. A null view is allowed and gives offset 0, 0 and grey level 1.
    explicit XrefHost(const CMyView* view) : view_(view) {}
    double offsetX() const override { return view_ ? view_->coordOffset.x : 0.0; }
    double offsetY() const override { return view_ ? view_->coordOffset.y : 0.0; }
    const GlyphTable& glyphs() const override
    {
        // The base class's table stands in for two cases: no view at all, and a view whose glyph
        // table is not set.
        return view_ && view_->glyphTable ? *view_->glyphTable : DxfHost::glyphs();
    }
    float greyLevel() const override { return view_ ? view_->greyLevel : 1.0f; }

private:
    const CMyView* view_;
};

// Accepts null and a view without a host, so the toggles can pass currentView unchecked.
void repaintView(CMyView* view)
{
    if (view && view->host)
        view->host->requestRepaint();
}

// Number behind "Layout" in any letter case, or -1 when the rest is not a plain integer:
// "layout12" gives 12, while "Layout", "Layout2a" and "Plan 3" give -1. The -1 cannot block a new
// name, because newLayoutName counts upwards from a view count.
int layoutNumber(const QString& name)
{
    static const QString prefix = QStringLiteral("Layout");
    if (!name.startsWith(prefix, Qt::CaseInsensitive))
        return -1;
    bool ok = false;
    const int number = name.mid(prefix.size()).toInt(&ok);
    return ok ? number : -1;
}

} // namespace

// Commands that are carried out by typing: each id maps to the lines sent to the command window.
// An unknown id gets a reference to one shared empty list, so the returned reference stays valid
// for the life of the program. OnCommand asks here first; an id entered in this table therefore no
// longer reaches its switch.
const std::vector<std::wstring>& commandWords(int id)
{
    static const std::map<int, std::vector<std::wstring>> words = {
        {32812, {L"POINT"}},        {32813, {L"LINE"}},         {32815, {L"PLINE"}},
        {32816, {L"3DPOLY"}},       {32817, {L"CIRCLE"}},       {32818, {L"ELLIPSE"}},
        {32819, {L"ARC"}},          {32822, {L"HATCH"}},        {32823, {L"RASTER"}},
        {32824, {L"RECTANGLE"}},    {32825, {L"BLOCK"}},        {32826, {L"INSERT"}},
        {32827, {L"TEXT"}},         {32828, {L"SPLINE"}},       {32829, {L"APPLOAD"}},
        {32830, {L"LISPEDIT"}},     {32834, {L"PVERTEXADD"}},   {32835, {L"PVERTEXDEL"}},
        {32836, {L"BREAK"}},        {32837, {L"SENDBACK"}},     {32838, {L"BRINGFRONT"}},
        {32839, {L"DIMALIGNED"}},   {32840, {L"DIMLINEAR"}},    {32841, {L"DIMRADIUS"}},
        {32851, {L"ZOOM", L"E"}},   {32855, {L"ZOOM", L"W"}},   {32856, {L"VIEWPORT"}},
        {32877, {L"MOVE"}},         {32878, {L"ROTATE"}},       {32879, {L"SCALE"}},
        {32880, {L"TRIM"}},         {32881, {L"EXTEND"}},       {32882, {L"OFFSET"}},
        {32883, {L"EXPLODE"}},      {32889, {L"ERASE"}},        {32890, {L"COPY"}},
        {32891, {L"MIRROR"}},       {32892, {L"Array"}},        {32893, {L"AREASPLIT"}},
        {32894, {L"DIMDIAMETER"}},  {32896, {L"DIMANGULAR"}},   {32903, {L"PLINEJOIN"}},
        {32904, {L"3DORBIT"}},      {32907, {L"VIEW", L"F"}},   {32908, {L"VIEW", L"L"}},
        {32909, {L"VIEW", L"R"}},   {32912, {L"VIEW", L"I"}},   {32916, {L"CONVTO3DPOLY"}},
        {32917, {L"VIEW", L"T"}},   {32918, {L"VIEW", L"B"}},   {32919, {L"VIEW", L"B"}},
        {32920, {L"PAN"}},          {32921, {L"ZOOM", L"R"}},   {32929, {L"PLOTSCALE"}},
        {32781, {L"LAYERMCUR"}},
        {57634, {L"COPY"}},         {57635, {L"CUT"}},          {57637, {L"PASTE"}},
        {57643, {L"UNDO"}},         {57644, {L"REDO"}},
    };
    static const std::vector<std::wstring> none;
    const auto found = words.find(id);
    return found == words.end() ? none : found->second;
}

LayoutPageSetup setLayoutPageSetup(LayoutPageSetup runner)
{
    // The old runner is moved out before the new one goes in, and is returned so that the caller
    // can put it back later. The slot is assigned again at once because a moved-from std::function
    // has no specified content.
    LayoutPageSetup previous = std::move(layoutPageSetup());
    layoutPageSetup() = std::move(runner);
    return previous;
}

std::wstring lineTypeHintText()
{
    // The folder is built from the running program's directory and shown with the platform's own
    // separators, so the user can paste it into a file manager.
    const QString folder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/support"));
    return L"If need more line types, update file tarv.lin\nin folder " + folder.toStdWString();
}

CMainFrame::XrefFileChooser CMainFrame::setXrefFileChooser(XrefFileChooser chooser)
{
    // Returns the chooser that was in place, so a caller can substitute its own for a while and
    // then restore the previous one.
    XrefFileChooser previous = std::move(xrefChooser());
    xrefChooser() = std::move(chooser);
    return previous;
}

// ---- Dispatch ---------------------------------------------------------------

void CMainFrame::sendCommandWords(const std::vector<std::wstring>& words)
{
    // Without a command window there is no interpreter input to type into, and the words are
    // dropped.
    if (!commandDialog)
        return;
    // The command line is bound to the front drawing's view before the first word, so that the
    // words act on that drawing. With no MDI child the present binding stays.
    if (CChildFrame* child = activeMdiChild())
        attachCommandLine(child->activeView);
    // Each word is a line of its own, as if Enter followed it: {"ZOOM", "E"} starts ZOOM and then
    // hands it "E" as the answer to its prompt. The order of the words matters, and the window is
    // refreshed once after the last.
    for (const std::wstring& word : words)
        commandDialog->model().executeLine(word);
    commandDialog->refresh();
}

void CMainFrame::OnCommand(int id)
{
    // Typed commands come first and return here; the remaining ids are handled by the switch. Both
    // ways end in updateCommandStates, so toggles and Undo/Redo show the result whichever control
    // sent the id. An id without a handler still causes that update.
    if (const std::vector<std::wstring>& words = commandWords(id); !words.empty()) {
        sendCommandWords(words);
        updateCommandStates();
        return;
    }
    // May be null; New, Open and About then do nothing.
    CTarvexApp* app = CTarvexApp::instance();
    switch (id) {
    case RibbonIds::FileNew:
        if (app)
            app->OnFileNew();
        break;
    case RibbonIds::FileOpen:
        if (app)
            app->OnFileOpen();
        break;
    case RibbonIds::FileSave:
        onFileSave();
        break;
    case RibbonIds::FileSaveAs:
        onFileSaveAs();
        break;
    case RibbonIds::FilePrint:
        OnFilePrint(*this);
        break;
    case RibbonIds::FilePrintDirect:
        OnFilePrintDirect(*this);
        break;
    case RibbonIds::FilePrintPreview:
        OnFilePrintPreview(*this);
        break;
    case RibbonIds::AppAbout:
        if (app)
            app->OnAppAbout();
        break;
    case RibbonIds::AppExit:
        close();
        break;
    case RibbonIds::Help:
        openHelpPage();
        break;
    case RibbonIds::HomePage:
        QDesktopServices::openUrl(QUrl(QStringLiteral(TARVEX_HOMEPAGE_URL)));
        break;
    case 32774:
        onLineTypePicked();
        break;
    case 32780:
        showLayerDialog();
        break;
    // The three pane commands share one handler, which picks the pane from the id. togglePane
    // takes whatever is not 32783 or 32784 for the block explorer, so a further pane needs a
    // branch there as well as a case here.
    case 32783:
    case 32784:
    case 32785:
        togglePane(id);
        break;
    case TarvexStatusBar::SnapEndPointId:
        toggleSnapMode(SnapEndPoint);
        break;
    case TarvexStatusBar::SnapNearestId:
        toggleSnapMode(SnapNearest);
        break;
    case TarvexStatusBar::SnapIntersectionId:
        toggleSnapMode(SnapIntersection);
        break;
    case TarvexStatusBar::SnapPerpendicularId:
        toggleSnapMode(SnapPerpendicular);
        break;
    case 32865:
        runDimensionStyleDialog();
        break;
    case 32867:
        insertDrawingsAsBlocks();
        break;
    case 32874:
        toggleBackground();
        break;
    case 32922:
        showPropertiesPane();
        break;
    case 32927:
        addNewLayout();
        break;
    case 32928:
        OnFilePageSetup(*this);
        break;
    case TarvexStatusBar::GridId:
    case TarvexStatusBar::OsnapId:
    case TarvexStatusBar::OtrackId:
    case TarvexStatusBar::DynId:
    case TarvexStatusBar::LwtId:
        toggleStatus(id);
        break;
    case TarvexStatusBar::SpaceId:
        toggleModelPaper();
        break;
    default: // 32772, 32814, 32779 and the rest: nothing
        break;
    }
    updateCommandStates();
}

// ---- Update table -----------------------------------------------------------

bool CMainFrame::commandEnabled(int id) const
{
    // Undo and Redo depend on the history of the active child's drawing and are disabled without
    // one. Other ids report enabled, since they have no entry here.
    CChildFrame* child = activeMdiChild();
    switch (id) {
    case RibbonIds::EditUndo:
        // Past the oldest step kept UNDO says so: Ctrl+Z and the button too.
        return child && (child->drawing.undo.canUndo() || child->drawing.undo.droppedOldest());
    case RibbonIds::EditRedo:
        return child && child->drawing.undo.canRedo();
    default:
        return true;
    }
}

bool CMainFrame::commandChecked(int id) const
{
    switch (id) {
    case 32783:
        return propertiesPaneVisible;
    case 32784:
        return commandPaneVisible;
    case 32785:
        return blockExplorerPaneVisible;
    case TarvexStatusBar::SnapEndPointId:
        return snapModes & SnapEndPoint;
    case TarvexStatusBar::SnapNearestId:
        return snapModes & SnapNearest;
    case TarvexStatusBar::SnapIntersectionId:
        return snapModes & SnapIntersection;
    case TarvexStatusBar::SnapPerpendicularId:
        return snapModes & SnapPerpendicular;
    case 32874:
        // The exact comparison works because toggleBackground computes 1 - level: starting from 1
        // it gives exactly 0, and from 0 exactly 1.
        return renderState().backgroundGrey == 0.0f;
    case TarvexStatusBar::OsnapId:
        return osnapOn;
    case TarvexStatusBar::OtrackId:
        return otrackOn;
    case TarvexStatusBar::DynId:
        return dynInputOn;
    case TarvexStatusBar::LwtId:
        return lineWeightOn;
    case TarvexStatusBar::GridId:
        return gridOn;
    default:
        return false;
    }
}

void CMainFrame::updateCommandStates()
{
    // The linetype table is read with the first drawing.
    if (lineTypeCombo && lineTypeCombo->isBound() && lineTypeCombo->count() != static_cast<int>(lineTypes.size())) {
        // A count that differs from the table shows that linetypes were loaded since the last
        // fill. The index is set after the refill, so that the combo shows the drawing's current
        // linetype in the new list.
        lineTypeCombo->refill();
        if (CChildFrame* child = activeMdiChild())
            lineTypeCombo->setCurrentIndex(child->drawing.currentLineType);
    }
    // The ribbon is served before the status bar test below, because that test leaves the function
    // when the status bar has no elements yet.
    if (ribbonBar) {
        for (int id : {RibbonIds::EditUndo, RibbonIds::EditRedo})
            ribbonBar->setCommandEnabled(id, commandEnabled(id));
        for (int id : {32783, 32784, 32785, 32874})
            ribbonBar->setCommandChecked(id, commandChecked(id));
    }
    if (!statusBar || !statusBar->hasElements())
        return;
    for (int id : {TarvexStatusBar::OsnapId, TarvexStatusBar::OtrackId, TarvexStatusBar::DynId,
                   TarvexStatusBar::LwtId, TarvexStatusBar::GridId})
        statusBar->setToggleChecked(id, commandChecked(id));
    for (int id : {TarvexStatusBar::SnapEndPointId, TarvexStatusBar::SnapNearestId,
                   TarvexStatusBar::SnapIntersectionId, TarvexStatusBar::SnapPerpendicularId})
        statusBar->setSnapItemChecked(id, commandChecked(id));
    // The model/paper toggle follows the active view of the active frame.
    CChildFrame* child = activeMdiChild();
    // When currentView is not the active view of the front child, the toggle and its text keep
    // their last state instead of describing a different view.
    if (child && currentView && child->activeView == currentView) {
        // The toggle is checked for model space. A layout with paper space active gives unchecked
        // and "PAPER"; after a viewport has been entered it gives checked and "MODEL". The text
        // also asks for isLayout, so a view that is no layout reads "MODEL".
        statusBar->setToggleChecked(TarvexStatusBar::SpaceId, !currentView->paperSpaceActive);
        const bool paper = currentView->isLayout && currentView->paperSpaceActive;
        statusBar->setElementText(3, paper ? QStringLiteral("PAPER") : QStringLiteral("MODEL"));
    }
}

// ---- Toggles ----------------------------------------------------------------

void CMainFrame::toggleStatus(int id)
{
    // The flags are references to shared state, so flipping one changes what the views read next.
    // Osnap, otrack and dynamic input need just a repaint; line weight and grid ask for a
    // regeneration. Dynamic input, line weight and grid are also stored as 0 or 1, after the flip,
    // so the stored value is the new one. The buttons are brought up to date by OnCommand
    // afterwards.
    switch (id) {
    case TarvexStatusBar::OsnapId:
        osnapOn = !osnapOn;
        repaintView(currentView);
        break;
    case TarvexStatusBar::OtrackId:
        otrackOn = !otrackOn;
        repaintView(currentView);
        break;
    case TarvexStatusBar::DynId:
        dynInputOn = !dynInputOn;
        repaintView(currentView);
        writeRegistryDword("dynInput", dynInputOn ? 1 : 0);
        break;
    case TarvexStatusBar::LwtId:
        // lineWeightOn is the flag entity drawing reads.
        lineWeightOn = !lineWeightOn;
        if (currentView)
            currentView->requestRegen();
        writeRegistryDword("dispLineWeight", lineWeightOn ? 1 : 0);
        break;
    case TarvexStatusBar::GridId:
        gridOn = !gridOn;
        if (currentView)
            currentView->requestRegen();
        writeRegistryDword("dispGridLines", gridOn ? 1 : 0);
        break;
    default:
        break;
    }
}

void CMainFrame::toggleSnapMode(int bit)
{
    // Exclusive-or flips this one mode and leaves the others: with 5 set, bit 4 gives 1, and the
    // same bit again gives 5.
    snapModes ^= bit;
    repaintView(currentView);
}

void CMainFrame::togglePane(int id)
{
    // The pane and its flag are chosen by the same test in two places; both must be changed
    // together, or one pane would be shown while another's flag flips.
    CCustomPane* pane = id == 32783 ? propertiesPane : id == 32784 ? commandPane : blockExplorerPane;
    bool& visible = id == 32783 ? propertiesPaneVisible : id == 32784 ? commandPaneVisible : blockExplorerPaneVisible;
    // Leaves before the flag changes, so a pane that was not created is not reported as newly
    // shown.
    if (!pane)
        return;
    // The flag decides, not the pane's own visibility. That is why onPaneClosed must clear it:
    // otherwise the next command would merely hide a pane that is already gone from the screen,
    // and a second one would be needed to bring it back.
    visible = !visible;
    pane->setVisible(visible);
    if (visible) {
        pane->raise();
        pane->activateWindow();
    }
}

void CMainFrame::onPaneClosed(int paneId)
{
    // These are pane ids, not the command ids togglePane takes. The update at the end is needed
    // because this path does not run through OnCommand, which would otherwise refresh the checked
    // state.
    if (paneId == PropertiesPaneId)
        propertiesPaneVisible = false;
    else if (paneId == CommandPaneId)
        commandPaneVisible = false;
    else if (paneId == BlockExplorerPaneId)
        blockExplorerPaneVisible = false;
    updateCommandStates();
}

void CMainFrame::toggleBackground()
{
    // A reference into the render state, so the assignment below is the change itself. It is made
    // and stored before the view is looked at: with no view, or with a layout in front, the
    // setting still changes and just the redraw is left out.
    float& level = renderState().backgroundGrey;
    level = 1.0f - level;
    writeRegistryDword("bkgColor", level == 0.0f ? 0 : 1);
    CMyView* view = currentView;
    // Layouts keep their white paper.
    if (!view || view->isLayout)
        return;
    view->setBackgroundLevel(level);
    // The cursor textures must contrast with the background, so they are reloaded with it; level 0
    // asks for the set inverted for dark.
    loadOverlayTextures(level == 0.0f);
    view->requestRegen();
}

void CMainFrame::toggleModelPaper()
{
    // The pointer is kept locally because activateView may make another view current; the steps
    // after it still work on the view the toggle began with.
    CMyView* view = currentView;
    if (!view)
        return;
    // No viewport to enter: paper space stays.
    if (view->paperSpaceActive && view->layout && view->layout->viewportIds.empty())
        return;
    // Flipped before the branches, which therefore describe the state being entered. Entering
    // paper space goes to the frame's current tab when that is above 0, and to tab 1 when tab 0 is
    // in front.
    view->paperSpaceActive = !view->paperSpaceActive;
    if (view->paperSpaceActive) {
        setSpaceText(true);
        if (activeChildFrame)
            activeChildFrame->activateView(activeChildFrame->currentTab > 0 ? activeChildFrame->currentTab : 1);
    } else {
        setSpaceText(false);
    }
    // The input state between mouse events goes, as at a command's end.
    AppState& state = appState();
    state.tempPointIndex = -1;
    state.tempEntity = nullptr;
    view->snapInfo = SnapInfo{};
    view->moveCount = 0;
    view->markCurrentViewport(view->paperSpaceActive);
    view->requestRegen();
}

void CMainFrame::onLineTypePicked()
{
    // Picking a linetype needs no further work here; the hint appears when ConsumeLineTypeTip
    // returns true.
    if (ConsumeLineTypeTip())
        showMessageBox(QString::fromStdWString(lineTypeHintText()), this);
}

// ---- Layers -----------------------------------------------------------------

void CMainFrame::bindToChildFrame(CChildFrame* frame)
{
    if (!frame)
        return;
    // The command line goes to the frame's own active view, not to currentView, so the binding
    // does not depend on currentView having been set already.
    attachCommandLine(frame->activeView);
    // Looks the frame up at each call instead of capturing the one passed in. The combos thus
    // follow a later change of activeChildFrame and get null once no frame is left, where a
    // captured pointer would outlive its frame.
    auto activeDrawing = [this]() -> DrawingData* {
        CChildFrame* child = activeChildFrame;
        return child ? &child->drawing : nullptr;
    };
    if (layerCombo)
        layerCombo->bind(activeDrawing, lineTypeCombo);
    if (lineTypeCombo) {
        // The combo's command ids come back through OnCommand, so they get the same dispatch and
        // state update as any button.
        lineTypeCombo->bind(activeDrawing, [this](int id) { OnCommand(id); });
        // Refilled just when the table's size has changed; the current index is set afterwards in
        // either case, since another drawing may have a different current linetype.
        if (lineTypeCombo->count() != static_cast<int>(lineTypes.size()))
            lineTypeCombo->refill();
        lineTypeCombo->setCurrentIndex(frame->drawing.currentLineType);
        lineTypeCombo->update();
    }
    if (selectionPalette)
        selectionPalette->refreshValues();
}

void CMainFrame::fillLayerCombo(CChildFrame* frame)
{
    // Null stands for the active MDI child. The work is done by the free function of the same
    // name, hence the leading :: in the call; this method settles which drawing is meant.
    if (!frame)
        frame = activeMdiChild();
    if (!frame || !layerCombo)
        return;
    ::fillLayerCombo(*layerCombo, &frame->drawing);
}

void CMainFrame::applyLayerDialog(const std::vector<Layer>& rows, const std::vector<int32_t>& deletedIds,
                                  CChildFrame& frame)
{
    // Layers belong to the frame's drawing, but layout, glyphs and grey level come from the
    // current view. Without a view there is no layout or glyph table to pass, and the grey level
    // is 1.
    CMyView* view = currentView;
    applyLayerRows(rows, deletedIds, frame.drawing, view ? view->layout : nullptr, view ? view->glyphTable : nullptr,
                   view ? view->greyLevel : 1.0f);
}

void CMainFrame::reapplyLayerProperties()
{
    // The frame that commands address has priority; the active MDI window serves while none has
    // been recorded.
    CChildFrame* child = activeChildFrame ? activeChildFrame : activeMdiChild();
    if (!child)
        return;
    CMyView* view = currentView;
    ::reapplyLayerProperties(child->drawing, view ? view->layout : nullptr, view ? view->glyphTable : nullptr,
                             view ? view->greyLevel : 1.0f);
}

void CMainFrame::showLayerDialog()
{
    // The same child is used before and after the dialog, so the rows go back to the drawing they
    // were read from. Without a child the dialog still opens, with no drawing, and its rows are
    // not written anywhere.
    CChildFrame* child = activeMdiChild();
    CLayersDlg dialog(child ? &child->drawing : nullptr, lineTypes, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (child)
        applyLayerDialog(dialog.rows(), dialog.deletedIds(), *child);
    // Runs after the rows are written, so the selection is tested against the new layer settings.
    // The combo and the palette follow for the same reason, and the regeneration comes last to
    // draw the final state.
    if (currentView)
        currentView->dropUnselectableFromSelection();
    fillLayerCombo(nullptr);
    if (selectionPalette)
        selectionPalette->refreshValues();
    if (currentView)
        currentView->requestRegen();
}

void CMainFrame::runDimensionStyleDialog()
{
    // Drawing and view data are filled in separately; either part keeps its default when there is
    // no child or no current view.
    DimStyleContext context;
    if (CChildFrame* child = activeMdiChild())
        context.drawing = &child->drawing;
    if (CMyView* view = currentView) {
        context.currentLayout = view->layout;
        context.glyphs = view->glyphTable;
        context.greyLevel = view->greyLevel;
    }
    CDimStylesDlg dialog(context, this);
    // The result is not tested: To All Dims may have changed dimensions before the dialog was
    // cancelled, so the view is regenerated in both cases.
    dialog.exec();
    // Modify and To All Dims have rebuilt dimensions: show them at once.
    if (currentView) {
        currentView->regenDisplayLists = true;
        currentView->requestRegen();
    }
}

// ---- Xref ---------------------------------------------------------------------

bool CMainFrame::readsAsDwg(const QString& path)
{
    // The suffix is what follows the last dot: "plan.v2.DWG" counts as DWG, "plan" has none and
    // goes to the DXF reader.
    return QFileInfo(path).suffix().compare(QStringLiteral("dwg"), Qt::CaseInsensitive) == 0;
}

QString CMainFrame::xrefBlockName(const QString& path)
{
    QString name = path;
    // The later of the two separators wins. For "C:\maps/site.v2.dwg" they are at 2 and 7, so the
    // name starts at 8 as "site.v2.dwg" and loses its last extension to become "site.v2". With no
    // separator both searches give -1 and the name starts at 0.
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    name = name.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place is not an extension: ".dwg" stays whole, as cutting it there would
    // leave an empty block name.
    return dot > 0 ? name.left(dot) : name;
}

void CMainFrame::insertDrawingsAsBlocks()
{
    CChildFrame* child = activeMdiChild();
    if (!child)
        return;
    // An empty chooser is treated like a cancelled dialog: no files, and nothing is changed.
    const QStringList files = xrefChooser() ? xrefChooser()(this) : QStringList();
    if (files.isEmpty())
        return;
    XrefHost host(currentView);
    for (const QString& file : files) {
        const std::wstring blockName = xrefBlockName(file).toStdWString();
        const std::filesystem::path path = file.toStdString();
        // Only a regular file is read: a FIFO would hold the reader for good.
        bool read = false;
        // Taken before the import, which may use up ids, to mark where this file's blocks begin
        // for dropImportedFileHandles below.
        const std::int32_t firstNewId = child->drawing.nextBlockId;
        // Declared inside the loop so that each file starts with empty lists and no file's losses
        // are reported again for the next.
        SkippedKinds notRead, notKeptOnSave;
        // Generic so that it accepts the result of either importer. The notices are copied before
        // success is returned, which keeps them for a read that failed. If the importer throws,
        // this is not reached and both lists stay empty.
        const auto take = [&](const auto& result) {
            notRead = result.notRead;
            notKeptOnSave = result.notKeptOnSave;
            return result.opened();
        };
        try {
            read = QFileInfo(file).isFile() &&
                   (readsAsDwg(file) ? take(importDwgAsBlock(path, blockName, child->drawing, host))
                                     : take(importDxfAsBlock(path, blockName, child->drawing, host)));
        } catch (const std::exception&) {
            // An exception ends this file alone: the message below is shown and the loop goes on
            // with the next one.
            read = false;
        }
        dropImportedFileHandles(child->drawing, firstNewId);
        // What a failed read left behind is kept too: its losses are told.
        echoReadNotices(notRead, notKeptOnSave);
        if (!read)
            showMessageBox(QStringLiteral("Can't make XREF from drawing file!"), this);
    }
    // Once after the loop, so the explorer lists the blocks of all the files together.
    refillBlockExplorer(blockExplorer, &child->drawing);
    // A single file leads straight on to placing it: INSERT is started and the block name follows
    // as its next line. Several files just become blocks, and no INSERT is started.
    if (files.size() == 1) {
        sendCommandWords({L"INSERT"});
        // The name is the block's, never a module's expression.
        if (commandDialog) {
            // The name comes from the same function as at the import, so INSERT asks for exactly
            // the name the block was given.
            commandDialog->model().executeLiteralLine(xrefBlockName(files.front()).toStdWString());
            commandDialog->refresh();
        }
    }
    if (currentView)
        currentView->requestRegen();
}

// ---- Layouts ----------------------------------------------------------------

QString CMainFrame::newLayoutName(const CChildFrame& frame)
{
    // Numbers in use, gathered from the tab texts (tab 0 is skipped) and from the drawing's
    // layouts, because either may hold a name the other lacks. Duplicates and -1 do no harm, as
    // the list is only searched.
    QList<int> taken;
    if (QTabWidget* tabs = frame.tabView())
        for (int i = 1; i < tabs->count(); ++i)
            taken.append(layoutNumber(tabs->tabText(i)));
    for (int32_t i = 0; i < frame.drawing.layoutCount(); ++i) {
        const LayoutSpace* layout = frame.drawing.layout(i);
        if (layout && !layout->name.empty())
            taken.append(layoutNumber(QString::fromStdWString(layout->name)));
    }
    // Counting starts at the number of views and goes up past taken numbers. With 3 views and 1
    // and 2 taken the result is "Layout3"; with 3 and 4 taken it is "Layout5". Lower gaps are not
    // filled.
    int number = static_cast<int>(frame.views.size());
    while (taken.contains(number))
        ++number;
    return QStringLiteral("Layout%1").arg(number);
}

void CMainFrame::addNewLayout()
{
    CChildFrame* child = activeMdiChild();
    if (!child)
        return;
    const QString name = newLayoutName(*child);
    const int tab = child->addView(name);
    if (tab < 0)
        return;
    // Relies on addView appending the new view at the end of the frame's list.
    CMyView* view = child->views.back();
    if (view->layout)
        view->layout->name = name.toStdWString();
    // Both flags are set before the workspace and the page setup, so that these already meet the
    // view as a layout in paper space.
    view->isLayout = true;
    view->paperSpaceActive = true;
    view->initWorkspace();
    // The page setup has to come before the paper metrics, and these before the default viewport,
    // so that the viewport is created with the chosen paper in effect.
    if (layoutPageSetup())
        layoutPageSetup()(*view, this);
    view->updatePaperMetrics();
    mmViewport* viewport = view->createDefaultViewport();
    // Layouts have white paper whatever the background setting is, which is also why
    // toggleBackground leaves them alone. The overlay textures further down are loaded for a light
    // background to match.
    view->setBackgroundLevel(1.0f);
    view->glReady = true;
    fillCommandBox(*view, this);
    view->sceneDirty = true;
    view->requestRegen();
    // The viewport shows what the model tab shows.
    if (viewport)
        view->showModelTabView(*viewport);
    loadOverlayTextures(false);
    if (CTarvexDoc* document = child->document())
        document->setModified(true);
    // Activated last, when the view is fully set up. The steps above therefore work through the
    // local view pointer, since currentView may still be another one.
    child->activateView(tab);
}

// ---- Frame events -------------------------------------------------------------

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The modules hear of the exit even when a save question cancels it.
    fireApplicationExit();
    // A child window that refuses to close stays in the list. The close is then ignored, and the
    // window layout is not saved because the program goes on running.
    if (mdiArea_) {
        mdiArea_->closeAllSubWindows();
        if (!mdiArea_->subWindowList().isEmpty()) {
            event->ignore();
            return;
        }
    }
    saveWindowLayout(*this);
    QMainWindow::closeEvent(event);
}

void CMainFrame::timerEvent(QTimerEvent* event)
{
    // Timers other than the first-regeneration one are passed to the base class.
    if (event->timerId() == firstRegenTimerId_) {
        firstRegenTick();
        return;
    }
    QMainWindow::timerEvent(event);
}

void CMainFrame::firstRegenTick()
{
    // Returning here leaves the timer running, so the next tick tries again until a view is ready
    // to draw. The timer is stopped at the end, after a tick that did its work.
    CMyView* view = currentView;
    if (!view || !view->glReady)
        return;
    view->requestRegen();
    view->sceneDirty = true;
    repaintView(view);
    // The move refreshes the cursor and coordinates; it is left out while
    // the keyboard is elsewhere, since a move would take the focus back from
    // what the user is typing into.
    if (view->viewHasFocus) {
        view->onMouseMove(view->cursorPixel.x, view->cursorPixel.y);
        repaintView(view);
    }
    killTimer(firstRegenTimerId_);
    // Zero means "not waiting": firstRegenerationPending turns false.
    firstRegenTimerId_ = 0;
}
