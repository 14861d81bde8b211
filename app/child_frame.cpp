#include "child_frame.h"

#include "app_settings.h"
#include "application_printer.h"
#include "autosave.h"
#include "block_explorer.h"
#include "document.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "message_box.h"
#include "module_host.h"
#include "panes_command_window.h"
#include "my_view.h"
#include "object.h"
#include "system_variables.h"
#include "view_frame.h"

#include <QCloseEvent>
#include <QFile>
#include <QMdiArea>
#include <QTabWidget>
#include <QTimer>


namespace {

// What a view asks of its frame and, through it, of the main frame.
class ChildViewFrame final : public ViewFrame {
public:
    explicit ChildViewFrame(CChildFrame& frame) : frame_(frame) {}

    CChildFrame& childFrame() const { return frame_; }

    DrawingData* drawing() override { return &frame_.drawing; }

    CommandLineLink* commandWindow() override
    {
        CMainFrame* main = frame_.mainFrame;
        return main && main->commandDialog ? &main->commandDialog->model() : nullptr;
    }

    bool documentModified() const override { return frame_.document() && frame_.document()->isModified(); }
    void setDocumentModified() override
    {
        if (frame_.document())
            frame_.document()->setModified(true);
    }

    SelectionPalette* propertiesPalette() override
    {
        return frame_.mainFrame ? frame_.mainFrame->selectionPalette : nullptr;
    }

    bool drawingListsShown() const override
    {
        return !frame_.mainFrame || blockExplorerShows(frame_.mainFrame->blockExplorer, &frame_.drawing);
    }

    void makeActiveView(CMyView& view) override
    {
        frame_.activeView = &view;
        if (CMainFrame* main = frame_.mainFrame) {
            const bool switched = main->currentView != &view;
            main->currentView = &view;
            main->activeChildFrame = &frame_;
            main->attachCommandLine(&view);
            main->fillLayerCombo(&frame_);
            // The pane shows the selection of the space this view works on;
            // the same view taken again keeps the pane as the user left it.
            if (switched && main->selectionPalette)
                main->selectionPalette->refreshValues();
        }
    }

    void loadOverlayTextures(bool dark) override
    {
        if (frame_.mainFrame)
            frame_.mainFrame->loadOverlayTextures(dark);
    }

    void refillDrawingLists() override
    {
        if (frame_.mainFrame)
            refillBlockExplorer(frame_.mainFrame->blockExplorer, &frame_.drawing);
    }

    int activeTabIndex() const override { return frame_.currentTab; }
    int lastSeenTabIndex() const override { return frame_.lastSeenTab; }
    void setLastSeenTabIndex(int index) override { frame_.lastSeenTab = index; }

    // A running timer keeps its beat: moves while it runs must not put off
    // its ticks.
    void startHoverTimer() override
    {
        if (!frame_.isFrameTimerActive(CChildFrame::HoverTimer))
            frame_.setFrameTimer(CChildFrame::HoverTimer, CChildFrame::HoverIntervalMs);
    }

    bool isActiveView(const CMyView& view) const override
    {
        return frame_.mainFrame && frame_.mainFrame->activeChildFrame == &frame_ && frame_.activeView == &view;
    }

    void exchangePageSetup(std::any& viewPageSetup) override
    {
        applicationPrinter().exchange(viewPageSetup, frame_.drawing.fileVariables.measurement == 1);
    }

    bool showPropertiesPane() override
    {
        if (!frame_.mainFrame || !frame_.mainFrame->propertiesPane)
            return false;
        frame_.mainFrame->showPropertiesPane();
        return true;
    }

    const std::vector<std::wstring>& pendingRasterFiles() const override
    {
        if (frame_.mainFrame)
            return frame_.mainFrame->queuedRasterFiles;
        return ViewFrame::pendingRasterFiles();
    }

    CMyView* viewOfTab(int index) const override { return frame_.getViewOfTab(index); }

    void addBlockToExplorer(const std::shared_ptr<mmBlock>& block) override
    {
        auto* explorer = frame_.mainFrame ? qobject_cast<CBlockExplorerDlg*>(frame_.mainFrame->blockExplorer) : nullptr;
        if (explorer && block && drawingViewsUseGL())
            explorer->addBlock(block.get());
    }

    void queueRasterFiles(const std::vector<std::wstring>& files) override
    {
        if (frame_.mainFrame)
            frame_.mainFrame->queuedRasterFiles = files;
    }

private:
    CChildFrame& frame_;
};

// The view's hover pick; the entity found, -1 none.
int pickHoveredEntity(CMyView& view)
{
    view.findEntityUnderCursor();
    return view.hoverId;
}

int autosaveMinutes()
{
    return GetSysVar(L"AUTOSAVEINTERVAL").intValue;
}

} // namespace

CChildFrame::CChildFrame(CMainFrame* main, QWidget* parent)
    : QMdiSubWindow(parent), mainFrame(main), document_(std::make_unique<CTarvexDoc>()),
      viewFrame_(std::make_unique<ChildViewFrame>(*this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    document_->attachFrame(this);
    // The tab shows the name, with "*" while the drawing has unsaved changes.
    const auto showTitle = [this] {
        setWindowTitle(document_->title() + (document_->isModified() ? QStringLiteral("*") : QString()));
    };
    connect(document_.get(), &CTarvexDoc::titleChanged, this, showTitle);
    connect(document_.get(), &CTarvexDoc::modifiedChanged, this, showTitle);

    tabs_ = new QTabWidget(this);
    tabs_->setTabPosition(QTabWidget::South);
    tabs_->setDocumentMode(true);
    setWidget(tabs_);

    for (QTimer** timer : {&hoverTimer_, &autosaveTimer_, &viewSetupTimer_})
        *timer = new QTimer(this);
    connect(hoverTimer_, &QTimer::timeout, this, [this] { timerFired(HoverTimer); });
    connect(autosaveTimer_, &QTimer::timeout, this, [this] { timerFired(AutosaveTimer); });
    connect(viewSetupTimer_, &QTimer::timeout, this, [this] { timerFired(ViewSetupTimer); });

    addView(QStringLiteral("Model"));
    addView(QStringLiteral("Layout1"));
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        currentTab = index;
        startActivation(getViewOfTab(index));
    });

    // The framework activates the frame's shown view with the frame.
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this] {
        catchUpDrawingViewResize(tabs_->currentWidget());
        startActivation(getViewOfTab(currentTab));
    });

    drawing.currentLineType = 0;
    setFrameTimer(AutosaveTimer, autosaveIntervalMs(autosaveMinutes()));
}

CChildFrame::~CChildFrame()
{
    stopTimers();
    if (mainFrame) {
        if (mainFrame->activeChildFrame == this)
            mainFrame->activeChildFrame = nullptr;
        // Another drawing may come to live at this drawing's address.
        forgetInBlockExplorer(mainFrame->blockExplorer, &drawing);
        for (CMyView* view : views) {
            if (mainFrame->currentView == view)
                mainFrame->currentView = nullptr;
        }
    }
    // The widgets go before the views they show.
    for (int i = tabs_->count() - 1; i >= 0; --i)
        detachDrawingView(tabs_->widget(i));
    delete tabs_;
    tabs_ = nullptr;
    views.clear();
    ownedViews_.clear();
}

CChildFrame* CChildFrame::ofView(const CMyView* view)
{
    if (!view)
        return nullptr;
    const auto* link = dynamic_cast<const ChildViewFrame*>(view->frame);
    return link ? &link->childFrame() : nullptr;
}

int CChildFrame::addView(const QString& name)
{
    auto view = std::make_unique<CMyView>();
    view->frame = viewFrame_.get();
    view->drawing = &drawing;
    // Every tab after "Model" shows a layout of its own: the drawing's layout
    // of that place, one read from a file included, or a new one.
    if (!views.empty()) {
        const auto place = static_cast<int32_t>(views.size()) - 1;
        view->layout = place < drawing.layoutCount() ? drawing.layout(place) : &drawing.addLayout();
    }
    QWidget* widget = createDrawingViewWidget(view.get(), tabs_);
    if (!widget)
        return -1;
    widget->installEventFilter(this);
    views.push_back(view.get());
    ownedViews_.push_back(std::move(view));
    // Sized like the tab shown, so a layout knows its paper frame before it
    // is first shown.
    const QWidget* shown = tabs_->currentWidget();
    const int tab = tabs_->addTab(widget, name);
    if (shown)
        resizeDrawingView(widget, shown->size());
    return tab;
}

void CChildFrame::activateView(int n)
{
    if (views.empty() || n < 0 || static_cast<std::size_t>(n) >= views.size() || !views[n])
        return;
    activeView = views[static_cast<std::size_t>(n)];
    tabs_->setCurrentIndex(n);
}

void CChildFrame::startActivation(CMyView* view)
{
    if (!view)
        return;
    // A view switched away from before its activation ran must not come
    // back: its activation would take the keyboard, and so the window,
    // from the view the user went to.
    const QList<QMdiSubWindow*> windows = mainFrame && mainFrame->mdiArea() ? mainFrame->mdiArea()->subWindowList()
                                                                             : QList<QMdiSubWindow*>{this};
    for (QMdiSubWindow* window : windows) {
        if (auto* child = qobject_cast<CChildFrame*>(window)) {
            for (CMyView* other : child->views)
                if (other && other != view)
                    other->timers->killTimer(CMyView::ActivationTimer);
        }
    }
    // The view shown is the one commands, keys and typed lines act on from
    // the click on: only its drawing set-up waits for the timer.
    viewFrame_->makeActiveView(*view);
    view->onActivateView(true);
}

void CChildFrame::finishPendingActivation(CMainFrame& mainFrame)
{
    if (!mainFrame.mdiArea())
        return;
    // startActivation leaves at most one activation waiting.
    for (QMdiSubWindow* window : mainFrame.mdiArea()->subWindowList()) {
        if (auto* child = qobject_cast<CChildFrame*>(window)) {
            for (CMyView* view : child->views) {
                const auto* timers = view ? dynamic_cast<const ViewTimers*>(view->timers) : nullptr;
                if (timers && timers->interval(CMyView::ActivationTimer) >= 0) {
                    view->timerFired(CMyView::ActivationTimer);
                    return;
                }
            }
        }
    }
}

CMyView* CChildFrame::getViewOfTab(int n) const
{
    if (n < 0 || static_cast<std::size_t>(n) >= views.size())
        return nullptr;
    return views[static_cast<std::size_t>(n)];
}

QWidget* CChildFrame::widgetOfView(const CMyView* view) const
{
    for (int i = 0; i < tabs_->count(); ++i) {
        if (drawingViewOf(tabs_->widget(i)) == view)
            return tabs_->widget(i);
    }
    return nullptr;
}

QTimer* CChildFrame::timerById(int id) const
{
    switch (id) {
    case HoverTimer:
        return hoverTimer_;
    case AutosaveTimer:
        return autosaveTimer_;
    case ViewSetupTimer:
        return viewSetupTimer_;
    default:
        return nullptr;
    }
}

void CChildFrame::setFrameTimer(int id, int intervalMs)
{
    if (QTimer* timer = timerById(id))
        timer->start(intervalMs);
}

void CChildFrame::killFrameTimer(int id)
{
    if (QTimer* timer = timerById(id))
        timer->stop();
}

bool CChildFrame::isFrameTimerActive(int id) const
{
    const QTimer* timer = timerById(id);
    return timer && timer->isActive();
}

int CChildFrame::frameTimerInterval(int id) const
{
    const QTimer* timer = timerById(id);
    return timer && timer->isActive() ? timer->interval() : -1;
}

void CChildFrame::stopTimers()
{
    for (int id : {HoverTimer, AutosaveTimer, ViewSetupTimer})
        killFrameTimer(id);
}

int CChildFrame::autosaveIntervalMs(int minutes)
{
    return (minutes < 1 ? 60 : minutes) * 60 * 1000;
}

void CChildFrame::timerFired(int id)
{
    switch (id) {
    case HoverTimer:
        hoverTick();
        break;
    case AutosaveTimer:
        autosave();
        break;
    case ViewSetupTimer:
        setUpLayoutView();
        break;
    default:
        break;
    }
}

void CChildFrame::autosave()
{
    // A command waiting for input, built-in or a module's, is no reason to
    // wait: the drawing as it stands is saved, without the figure being
    // made. A module's program running on its own thread changes the
    // drawing only by calls carried out here, each whole. The autosave waits
    // while a grip is dragged (its entity is held changed for the drag) and
    // while a module's command code runs here, which may be halfway through
    // a change.
    if (!activeView || activeView->commandId == CommandStateGripEdit || moduleHost().moduleCommandCalled()) {
        setFrameTimer(AutosaveTimer, AutosaveRetryMs);
        return;
    }
    CTarvexDoc* doc = document_.get();
    QString target;
    if (doc->pathName().isEmpty()) {
        if (doc->untitledAutosavePath().isEmpty())
            doc->setUntitledAutosavePath(reserveUntitledAutosaveFile());
        target = doc->untitledAutosavePath();
    } else {
        target = autosavePathFor(doc->pathName());
    }
    QString failure = target.isEmpty() ? QStringLiteral("The private folder for autosaves cannot be made.")
                                       : doc->writeAutosave(target);
    QString message;
    if (!failure.isEmpty() && !doc->pathName().isEmpty()) {
        // The drawing's folder turned read-only, was renamed or is gone: the
        // work goes on being kept, in the private folder, and the next start
        // offers it from there.
        const QString fallback = privateAutosavePathFor(doc->pathName());
        if (!fallback.isEmpty() && doc->writeAutosave(fallback).isEmpty()) {
            message = QStringLiteral("The folder of %1 cannot take its autosave: it is autosaved to %2 instead.\n%3")
                          .arg(document_->title(), fallback, failure);
            target = fallback;
            failure.clear();
        }
    } else if (!failure.isEmpty()) {
        message = QStringLiteral("The autosave of %1 failed: the drawing is not autosaved.\n%2")
                      .arg(document_->title(), failure);
    }
    if (failure.isEmpty()) {
        doc->noteAutosave(target);
        writeRecoverDocument(doc->pathName());
        writeRegistryString(L"recoverFile", target.toStdWString());
        // Beside the drawing again: the private copy has served.
        if (!fallbackAutosave_.isEmpty() && fallbackAutosave_ != target)
            QFile::remove(fallbackAutosave_);
        fallbackAutosave_ = message.isEmpty() ? QString() : target;
    } else if (message.isEmpty()) {
        message = QStringLiteral("The autosave of %1 failed: the drawing is not autosaved.\n%2")
                      .arg(document_->title(), failure);
    }
    reportAutosave(message);
    setFrameTimer(AutosaveTimer, autosaveIntervalMs(autosaveMinutes()));
}

void CChildFrame::reportAutosave(const QString& message)
{
    // Told once, and again only when the reason changes: a box every minute
    // would stop the user's work for nothing new.
    if (message == autosaveMessage_)
        return;
    autosaveMessage_ = message;
    if (!message.isEmpty())
        showMessageBox(message, this);
}

void CChildFrame::setUpLayoutView()
{
    killFrameTimer(ViewSetupTimer);
    if (!views.empty() && views.front())
        views.front()->requestRegen();
    if (views.size() < 2 || !views.back())
        return;
    CMyView* layoutView = views.back();
    layoutView->isLayout = true;
    layoutView->paperSpaceActive = true;
    layoutView->frame = viewFrame_.get();
    layoutView->initWorkspace();
    layoutView->updatePaperMetrics();
    layoutView->createDefaultViewport();
    layoutView->setBackgroundLevel(1.0f);
    layoutView->requestRegen();
    layoutView->glReady = true;
    fillCommandBox(*layoutView, mainFrame);
    activateView(0);
}

void CChildFrame::hoverTick()
{
    CMyView* view = activeView;
    // Nothing to look for while a command runs: the timer rests until the
    // cursor moves again.
    if (!view || !view->hoverEnabled || view->commandId != 0 || view->extensionCommandId != 0) {
        killFrameTimer(HoverTimer);
        return;
    }
    if (view->sceneDirty)
        return;
    const SelectionSet* selection = view->activeSelection();
    const bool selectionEmpty = !selection || selection->count() == 0;

    if (view->mouseMoved) {
        view->mouseMoved = false;
        // The highlight never starts while the cursor moves; it only follows
        // the entity or goes away.
        if (view->hoverId < 0)
            return;
        const int before = view->hoverId;
        if (pickHoveredEntity(*view) == before && !selectionEmpty)
            return;
    } else {
        // The cursor rests: one look for the entity under it, then the timer
        // waits for the next move, so an idle program does no work.
        killFrameTimer(HoverTimer);
        if (view->hoverId >= 0 || !selectionEmpty)
            return;
        if (pickHoveredEntity(*view) < 0)
            return;
    }
    // The highlight is drawn over the cached scene: a repaint shows it.
    if (view->host)
        view->host->requestRepaint();
}

bool CChildFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && tabs_ && watched == tabs_->currentWidget()) {
        const QSize size = static_cast<QWidget*>(watched)->size();
        for (int i = 0; i < tabs_->count(); ++i) {
            QWidget* page = tabs_->widget(i);
            if (page != watched && !page->isVisible())
                resizeDrawingView(page, size);
        }
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    closing_ = true;
    if (!document_->isClosing()) {
        if (!document_->saveModified()) {
            closing_ = false;
            event->ignore();
            return;
        }
        document_->OnCloseDocument();
    }
    stopTimers();
    QMdiSubWindow::closeEvent(event);
}
