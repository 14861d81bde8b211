#pragma once

#include "app_state.h"
#include "command_dialogs_qt.h"
#include "frame_services_impl.h"
#include "printer_metrics_qt.h"
#include "linetype_table.h"
#include "update_after_events.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ApplicationMenu;
class CChildFrame;
class CCustomPane;
class CExtRibbonComboBox;
class CLTypeRibbonComboBox;
class CMyView;
class CommandWindowOutput;
class CommandWindowShell;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class SelectionPalette;
class TarvexRibbon;
class TarvexStatusBar;
struct Layer;

// The application's main window: the MDI area with one tabbed child frame
// per drawing, the three docking panes, the status bar, the drawing-aid
// settings the views read, and the child frame and view that commands,
// dialogs and modules address. UI thread only; worker threads reach it
// through the frame services, which post to this thread.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* FrameTitle = "Tarvex 2017";

    // Pane ids and the templates of their dialogs.
    static constexpr int PropertiesPaneId = 150;
    static constexpr int BlockExplorerPaneId = 321;
    static constexpr int CommandPaneId = 320;
    static constexpr unsigned int PropertiesTemplate = 154;
    static constexpr unsigned int BlockExplorerTemplate = 32775;
    static constexpr unsigned int CommandTemplate = 138;

    // Object-snap mode bits of snapModes.
    static constexpr int SnapNearest = AppState::SnapNearest;
    static constexpr int SnapEndPoint = AppState::SnapEndPoint;
    static constexpr int SnapIntersection = AppState::SnapIntersection;
    static constexpr int SnapPerpendicular = AppState::SnapPerpendicular;

    // Constructs the members; the grid is on. Nothing else is set before
    // OnCreate.
    CMainFrame();
    ~CMainFrame() override;

    // Builds the window (OnCreate), starting maximised. False when the
    // frame was built before.
    bool LoadFrame();
    // The creation: command names, title, MDI tabs, status bar, panes,
    // drawing-aid settings. 0 on success; -1 when the frame was built before.
    int OnCreate();
    // The three panes with their hosted dialogs; the pane-visible flags
    // become true.
    void createDockingPanes();
    // The status bar's elements; they are built once.
    void createStatusBar();
    // The small icon of the Properties pane.
    void setDockingWindowIcons(bool hiColour);

    // Status bar. Before the status bar is ready these change nothing.
    void setCoordText(const QString& text);
    void setSpaceText(bool paper);
    void showProgress(const QString& text);
    void setProgressPos(int position);
    void hideProgress();

    // GL: the four cursor textures (pan hand, pick box, crosshair pixel,
    // zoom magnifier) in the context current on this thread, inverted for a
    // dark background. Nothing without a current context.
    void loadOverlayTextures(bool darkBackground);

    // Shows and activates the Properties pane; its visible flag is left as
    // it is.
    void showPropertiesPane();

    QMdiArea* mdiArea() const { return mdiArea_; }
    // The child frame of the active MDI window; null when there is none.
    CChildFrame* activeMdiChild() const;
    // Puts a child frame into the MDI area and keeps the title and the
    // frame records in step with it.
    void addChildFrame(CChildFrame* frame);
    // Title: the active drawing's name, a dash and the frame title, or the
    // frame title alone.
    void updateFrameTitle();

    // Binds the command line to a view (null: nothing changes).
    void attachCommandLine(CMyView* view);

    // Opens each dropped file as a drawing, as File Open does.
    void openDroppedFiles(const QStringList& paths);

    // The regeneration a finished command left pending (appState's
    // regenPending): the active view is regenerated when it runs no command;
    // the flag is cleared either way. Runs from a zero-interval timer armed
    // when the event loop is about to wait, never in a loop of its own.
    void idleRegeneration();
    bool idleRegenerationArmed() const { return idleTimer_.isActive(); }

    // ---- Ribbon (main_frame_ribbon.cpp) -------------------------------------

    // The ribbon with its application button and menu, quick-access bar,
    // Help and About buttons and the two combos. False when it cannot be
    // made.
    bool createRibbon();

    // ---- Commands (main_frame_commands.cpp) ---------------------------------

    // Timer ids of the frame.
    static constexpr int FirstRegenTimer = 1028;
    static constexpr int FirstRegenIntervalMs = 300;

    // Timer 1028 still waits for a view that can draw.
    bool firstRegenerationPending() const { return firstRegenTimerId_ != 0; }

    // A command id from the ribbon, a menu or the status bar; ids without a
    // handler do nothing.
    void OnCommand(int id);
    // Sends each word through the command window's input line, as typed.
    void sendCommandWords(const std::vector<std::wstring>& words);
    // The update table: enabled and checked states of the ribbon's commands,
    // the status toggles and the model/paper text.
    void updateCommandStates();
    // Whether the update table enables or checks a command now.
    bool commandEnabled(int id) const;
    bool commandChecked(int id) const;

    // Binds the command window, the combos and the palette to the frame,
    // and shows its drawing's current linetype.
    void bindToChildFrame(CChildFrame* frame);
    // Refills the layer combo from the frame's drawing (null: the active
    // MDI child); nothing without a frame.
    void fillLayerCombo(CChildFrame* frame);
    // The layer dialog's rows and deleted ids written into the frame's
    // layers, then the layer properties applied again.
    void applyLayerDialog(const std::vector<Layer>& rows, const std::vector<int32_t>& deletedIds, CChildFrame& frame);
    // Every entity of model space and of the current view's layout takes its
    // ByLayer properties and shown flag from its layer again.
    void reapplyLayerProperties();
    // "Layers": after OK the rows are written back, the combo refilled, the
    // palette refreshed and the view regenerated.
    void showLayerDialog();

    // The name the next layout of the frame gets: "Layout" and the smallest
    // number, from the frame's view count on, that no layout has.
    static QString newLayoutName(const CChildFrame& frame);
    // Where a drawing chosen for Xref is read: the DWG import for ".dwg" in
    // any case, the DXF reader for every other name.
    static bool readsAsDwg(const QString& path);
    // The block name of a drawing file: its name without folder and
    // extension ("\\" and "/" both split folders).
    static QString xrefBlockName(const QString& path);
    // The files the Xref command reads; the default is the open-file dialog.
    using XrefFileChooser = std::function<QStringList(QWidget* parent)>;
    static XrefFileChooser setXrefFileChooser(XrefFileChooser chooser);

    TarvexRibbon* ribbonBar = nullptr;
    ApplicationMenu* applicationButton = nullptr;
    CExtRibbonComboBox* layerCombo = nullptr;
    CLTypeRibbonComboBox* lineTypeCombo = nullptr;

    // ---- Fields, in order ---------------------------------------------------

    CommandWindowShell* commandDialog = nullptr;
    CCustomPane* commandPane = nullptr;
    QWidget* propertiesPalette = nullptr;
    CCustomPane* propertiesPane = nullptr;
    // The palette the selection sets refresh; null without one.
    SelectionPalette* selectionPalette = nullptr;
    QWidget* blockExplorer = nullptr;
    CCustomPane* blockExplorerPane = nullptr;
    // The child frame and view that commands, dialogs and modules address;
    // null until a child frame is activated, and again once that frame is
    // gone.
    CChildFrame* activeChildFrame = nullptr;
    CMyView* currentView = nullptr;
    bool statusBarReady = false;
    // The process-wide command and drawing-aid state lives in appState();
    // these name it. Oldest first; the command interpreter keeps at most 20.
    std::vector<std::wstring>& recentCommands;
    // The command box's names, filled at creation; each new view's command
    // box gets them.
    std::vector<std::wstring>& commandNames;
    // Raster files waiting to be inserted one by one by the active view.
    std::vector<std::wstring> queuedRasterFiles;
    // The frame's linetype table, which the linetype loader fills.
    std::vector<LineType>& lineTypes;
    TarvexStatusBar* statusBar = nullptr;
    int& snapModes;
    bool& osnapOn;
    bool& otrackOn;
    bool& dynInputOn;
    // The LWT and GRID toggles are the values entity drawing and the scene
    // pass read.
    bool& lineWeightOn;
    bool& gridOn;
    bool propertiesPaneVisible = false;
    bool commandPaneVisible = false;
    bool blockExplorerPaneVisible = false;
    std::array<unsigned int, 4> overlayTextures{};

protected:
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createMdiArea();
    void createShortcuts();
    void readDrawingAidSettings();
    void showToggleStates();
    void onSubWindowActivated(QMdiSubWindow* window);
    void onFileNew();
    void onFileOpen();
    void onFileSave();
    void onFileSaveAs();
    void installEditShortcuts();
    // Ctrl+Z, Ctrl+C ... pressed anywhere in the window.
    void onEditShortcut(int id);
    void firstRegenTick();
    void toggleStatus(int id);
    void toggleSnapMode(int bit);
    void togglePane(int id);
    void onPaneClosed(int paneId);
    void toggleBackground();
    void toggleModelPaper();
    void insertDrawingsAsBlocks();
    void addNewLayout();
    void runDimensionStyleDialog();
    void onLineTypePicked();

    QMdiArea* mdiArea_ = nullptr;
    QAction* newAction_ = nullptr;
    QAction* openAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QTimer idleTimer_;
    MainFrameServices services_;
    MainFrameStatusLink statusLink_;
    QtPrinterMetrics printerMetrics_;
    QtCommandDialogs commandDialogs_{*this};
    ExplorerCommandLineOfFrame explorerCommandLine_{*this};
    std::unique_ptr<CommandWindowOutput> commandOutput_;
    bool created_ = false;
    int firstRegenTimerId_ = 0;
    std::unique_ptr<UpdateAfterEvents> updateAfterEvents_;
};
