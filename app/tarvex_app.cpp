#include "tarvex_app.h"

#include "app_settings.h"
#include "app_state.h"
#include "autosave.h"
#include "block_explorer.h"
#include "child_frame.h"
#include "document.h"
#include "drawing_file_guard.h"
#include "file_associations.h"
#include "focus_return.h"
#include "frame_services.h"
#include "main_frame.h"
#include "message_box.h"
#include "offscreen_context_impl.h"
#include "panes_command_window.h"
#include "panes.h"
#include "program_picture.h"
#include "pattern_preview_timer.h"
#include "render_state.h"
#include "start_mode.h"
#include "view_surface_format.h"
#include "visual_style.h"
#include "system_variables.h"
#include "window_layout.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmapCache>
#include <QSurfaceFormat>
#include <QVBoxLayout>
#include <QWindow>

#include <clocale>

bool g_eraseBackgroundOnce = false;
bool g_startedWithFile = false;


namespace {

ApplicationEventSink g_noListener;
ApplicationEventSink* g_applicationSink = &g_noListener;

// A drawing is read without the event loop running, and the first GL view
// in the window makes the system create the window anew: until it is on
// screen again the read's progress bar paints nothing. No user input and
// no timer runs meanwhile. Bounded, for a window that is never exposed.
void showOnScreen(QWidget& window)
{
    const QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 2000 && !(window.windowHandle() && window.windowHandle()->isExposed()))
        QCoreApplication::processEvents(flags, 20);
    QCoreApplication::processEvents(flags);
}

// Set before the application object exists: every view's context shares
// lists, textures and buffers, on a compatibility profile (display lists).
// Only the views' own framebuffers are multisampled and have depth and
// stencil; windows and off-screen surfaces draw into framebuffers of their own.
int& prepareSurfaceFormat(int& argc)
{
    QSurfaceFormat format;
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    QSurfaceFormat views = format;
    views.setDepthBufferSize(24);
    views.setStencilBufferSize(8);
    views.setSamples(4);
    setViewSurfaceFormat(views);
    QSurfaceFormat::setDefaultFormat(format);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return argc;
}

} // namespace

ApplicationEventSink* installApplicationEventSink(ApplicationEventSink* sink)
{
    ApplicationEventSink* previous = g_applicationSink;
    g_applicationSink = sink ? sink : &g_noListener;
    return previous == &g_noListener ? nullptr : previous;
}

void fireApplicationStarted()
{
    g_applicationSink->applicationStarted();
}

void fireFrameCreating(CMainFrame& frame)
{
    g_applicationSink->frameCreating(frame);
}

void fireApplicationExit()
{
    g_applicationSink->applicationExit();
}

CTarvexApp::CTarvexApp(int& argc, char** argv) : QApplication(prepareSurfaceFormat(argc), argv)
{
    // QApplication adopts the user's locale; drawing numbers never take a
    // decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    setOrganizationName(QStringLiteral("Tarvex"));
    setApplicationName(QStringLiteral("Tarvex"));
    setDesktopFileName(QStringLiteral("tarvex"));
    setWindowIcon(QIcon(programPicture(64)));
    arguments_ = arguments().mid(1);
    installOffscreenContexts();
    installEventFilter(new FocusReturn(this));
}

CTarvexApp::~CTarvexApp()
{
    if (!mainFrame_)
        return;
    // The drawing windows go before the main frame they report to, while
    // the application still exists.
    for (QMdiSubWindow* window : mainFrame_->mdiArea()->subWindowList())
        delete window;
    mainFrame_.reset();
}

CTarvexApp* CTarvexApp::instance()
{
    return qobject_cast<CTarvexApp*>(QCoreApplication::instance());
}

bool CTarvexApp::InitInstance()
{
    InitSystemVariables();
    renderState().backgroundGrey = static_cast<float>(GetSysVar(L"BKGCOLOR").intValue);
    g_eraseBackgroundOnce = true;

    CMyVisualStyle::apply(*this, static_cast<int>(renderState().backgroundGrey));
    mainFrame_ = std::make_unique<CMainFrame>();
    if (!mainFrame_->LoadFrame()) {
        mainFrame_.reset();
        return false;
    }
    restoreWindowLayout(*mainFrame_);
    mainFrame_->propertiesPaneVisible = mainFrame_->propertiesPane && !mainFrame_->propertiesPane->isHidden();
    mainFrame_->commandPaneVisible = mainFrame_->commandPane && !mainFrame_->commandPane->isHidden();
    mainFrame_->blockExplorerPaneVisible =
        mainFrame_->blockExplorerPane && !mainFrame_->blockExplorerPane->isHidden();
    // The ribbon's pane boxes show the restored panes at once, not at the next update tick.
    mainFrame_->updateCommandStates();

    opensDrawingAtStart_ = false;
    const CommandLineInfo commandLine = parseCommandLine(arguments_);
    // Every drawing a run that did not end left, each with its own file:
    // the autosaves listed for open drawings and each drawing never saved
    // whose autosave nobody holds.
    const bool plainStart = commandLine.command == ShellCommand::FileNew;
    const QList<DrawingAutosave> recoverable = plainStart ? takeAutosavesToRecover() : QList<DrawingAutosave>();
    const QString recoverFile = plainStart ? QString::fromStdWString(readRecoverFile()) : QString();
    // A recoverFile whose autosave is gone still means a recovery: of nothing.
    const QString recoverGone = QFileInfo::exists(recoverFile) ? QString() : recoverFile;
    const StartDecision start =
        decideStart(commandLine, recoverable.isEmpty() ? recoverGone : recoverable.front().autosave);
    // Shown first: a view is prepared from its widget's size, which hidden
    // widgets do not have yet.
    mainFrame_->show();
    if (start.mode == StartMode::NewDrawing && !OnFileNew())
        return false;
    if (start.mode == StartMode::OpenFile)
        opensDrawingAtStart_ = true;

    displaySettings().pointSize = readPointSize();
    appState().cursorYCorrection = readCursorYCorrection(appState().cursorYCorrection);
    mainFrame_->loadOverlayTextures(renderState().backgroundGrey == 0.0f);

    if (start.mode == StartMode::Recover) {
        opensDrawingAtStart_ = true;
        g_startedWithFile = true;
        // Cleared first, so a recovery that fails is not tried again.
        writeRegistryString(L"recoverFile", L"");
        QStringList told;
        for (const DrawingAutosave& left : recoverable) {
            if (CTarvexDoc* recovered = OpenDocumentFile(left.autosave))
                told.append(recovered->takeRecovery(left.autosave, left.drawing));
        }
        if (!told.isEmpty())
            showMessageBox(told.join(QLatin1Char('\n')), mainFrame_.get());
    } else if (start.mode == StartMode::OpenFile) {
        g_startedWithFile = true;
        // A file that cannot be read has been reported by now; the program
        // goes on with a new drawing rather than ending.
        if (!OpenDocumentFile(start.path)) {
            opensDrawingAtStart_ = false;
            if (!OnFileNew())
                return false;
        }
    }

    // The keyboard comes to the window, also where no window manager hands
    // it over; asked once the drawing's GL views are made, which give the
    // window a new native window.
    mainFrame_->activateWindow();

    CChildFrame* first = mainFrame_->activeMdiChild();
    const DrawingData* firstDrawing = first ? &first->drawing : nullptr;
    if (!blockExplorerShows(mainFrame_->blockExplorer, firstDrawing))
        refillBlockExplorer(mainFrame_->blockExplorer, firstDrawing);
    startPatternPreviews(*mainFrame_, applicationDirPath() + QStringLiteral("/support"));

    if (opensDrawingAtStart_)
        finishStartWithDrawing();
    else
        finishPlainStart();
    return true;
}

void CTarvexApp::finishPlainStart()
{
    registerFileTypes(applicationFilePath());
    loadMenus();
    fireApplicationStarted();
}

void CTarvexApp::finishStartWithDrawing()
{
    loadMenus();
    fireApplicationStarted();
}

void CTarvexApp::loadMenus()
{
    // The Lisp module serves MNULOAD; without it the word is reported.
    if (!mainFrame_ || !mainFrame_->commandDialog)
        return;
    CChildFrame* child = mainFrame_->activeMdiChild();
    if (child)
        mainFrame_->attachCommandLine(child->activeView);
    // Loading the menus changes no drawing: an untouched one stays so.
    CTarvexDoc* document = child ? child->document() : nullptr;
    const bool modified = document && document->isModified();
    mainFrame_->commandDialog->model().executeLine(L"MNULOAD");
    if (document)
        document->setModified(modified);
}

int CTarvexApp::ExitInstance()
{
    writeRegistryString(L"recoverFile", L"");
    unlistOwnAutosaves();
    return 0;
}

CTarvexDoc* CTarvexApp::OnFileNew()
{
    if (!mainFrame_)
        return nullptr;
    auto* frame = new CChildFrame(mainFrame_.get());
    CTarvexDoc* document = frame->document();
    // Recovered drawings may hold the next numbers already.
    QString title;
    do
        title = QStringLiteral("Drawing%1").arg(++untitledCount_);
    while (openDocumentTitled(title));
    document->setTitle(title);
    mainFrame_->addChildFrame(frame);
    frame->show();
    if (!document->OnNewDocument()) {
        document->OnCloseDocument();
        return nullptr;
    }
    return document;
}

bool CTarvexApp::openDocumentTitled(const QString& title) const
{
    for (QMdiSubWindow* window : mainFrame_->mdiArea()->subWindowList()) {
        const auto* open = qobject_cast<CChildFrame*>(window);
        if (open && open->document()->title() == title)
            return true;
    }
    return false;
}

CTarvexDoc* CTarvexApp::OpenDocumentFile(const QString& path)
{
    if (!mainFrame_)
        return nullptr;
    // A drawing that is open already comes to the front instead.
    const QString wanted = QFileInfo(path).absoluteFilePath();
    for (QMdiSubWindow* window : mainFrame_->mdiArea()->subWindowList()) {
        auto* open = qobject_cast<CChildFrame*>(window);
        if (open && !open->document()->pathName().isEmpty() &&
            QFileInfo(open->document()->pathName()).absoluteFilePath() == wanted) {
            mainFrame_->mdiArea()->setActiveSubWindow(open);
            return open->document();
        }
    }
    // A FIFO or a device would hold the reader for good, a folder is no
    // drawing: refused before anything opens it, as is a file that cannot
    // be read, with the reason.
    if (const QString reason = unreadableReason(path); !reason.isEmpty()) {
        showMessageBox(QStringLiteral("Error reading drawing file!\n") + reason, mainFrame_.get());
        return nullptr;
    }
    // The other instance autosaves the drawing itself: its autosave is no
    // leftover to recover.
    const std::optional<qint64> holder = DrawingFileGuard::otherHolder(path);
    if (holder) {
        const QString question = QStringLiteral("%1 is open in another Tarvex window (pid %2). Open it anyway?")
                                     .arg(QFileInfo(path).fileName())
                                     .arg(*holder);
        if (askYesNoCancel(question, mainFrame_.get()) != MessageAnswer::Yes)
            return nullptr;
    }
    // Asked before the drawing's window exists, so no autosave of the new
    // session can replace that file while the question waits.
    const AutosaveOffer offer = holder ? AutosaveOffer{} : autosaveToOffer(path);
    QString recovered = offer.path;
    if (!recovered.isEmpty()) {
        const QString time = QLocale().toString(QFileInfo(recovered).lastModified(), QLocale::ShortFormat);
        const QFileInfo file(path);
        const QString base = file.fileName().left(file.fileName().size() - file.suffix().size());
        const QString question =
            offer.older ? QStringLiteral("%1 is an older autosave of %2, written by an older version, newer than %3. "
                                         "It may belong to %4 or %5. Recover that older autosave?")
                              .arg(QFileInfo(recovered).fileName(), time, file.fileName(), base + QStringLiteral("dxf"),
                                   base + QStringLiteral("dwg"))
                        : QStringLiteral("%1 has an autosave of %2, newer than the file. Recover the autosave?")
                              .arg(file.fileName(), time);
        switch (askYesNoCancel(question, mainFrame_.get())) {
        case MessageAnswer::Yes:
            break;
        case MessageAnswer::No:
            recovered.clear();
            break;
        case MessageAnswer::Cancel:
            return nullptr;
        }
    }
    auto* frame = new CChildFrame(mainFrame_.get());
    CTarvexDoc* document = frame->document();
    mainFrame_->addChildFrame(frame);
    frame->show();
    showOnScreen(*mainFrame_);
    if (!document->OnOpenDocument(recovered.isEmpty() ? path : recovered)) {
        document->OnCloseDocument();
        return nullptr;
    }
    if (recovered.isEmpty())
        document->setPathName(path);
    else
        document->adoptAutosave(recovered, path, offer.older);
    // Its view may have been activated while the file was still being read.
    if (mainFrame_->activeMdiChild() == frame)
        refillBlockExplorer(mainFrame_->blockExplorer, &frame->drawing);
    return document;
}

void CTarvexApp::OnFileOpen()
{
    const QString path = QFileDialog::getOpenFileName(mainFrame_.get(), QString(), QString(),
                                                      QStringLiteral("Drawing Files (*.dxf *.dwg)"));
    // The pictures of the gone dialog's looks, cached under its widgets'
    // palettes, would never be drawn again.
    QPixmapCache::clear();
    if (!path.isEmpty())
        OpenDocumentFile(path);
}

void CTarvexApp::OnAppAbout()
{
    QDialog about(mainFrame_.get());
    about.setWindowTitle(QStringLiteral("About Tarvex"));
    auto* layout = new QVBoxLayout(&about);
    auto* picture = new QLabel(&about);
    picture->setObjectName(QStringLiteral("ProgramPicture"));
    picture->setPixmap(programPicture(96));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    layout->addWidget(new QLabel(QStringLiteral("Tarvex 2017 Release 2.0"), &about));
    layout->addWidget(new QLabel(QStringLiteral("A drafting program for DXF drawings."), &about));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &about);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
    layout->addWidget(buttons);
    about.exec();
}
