#include "document.h"

#include "autosave.h"
#include "child_frame.h"
#include "command_output.h"
#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_dimension_blocks.h"
#include "dwg_import.h"
#include "dxf_open.h"
#include "dxf_save_file.h"
#include "dxf_writer.h"
#include "glyph_table.h"
#include "linetype_table.h"
#include "main_frame.h"
#include "message_box.h"
#include "my_view.h"
#include "read_notices.h"
#include "tarvex_app.h"
#include "hatch_pattern.h"
#include "undefined_patterns.h"
#include "unfinished_entity.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <malloc.h>

#include <filesystem>
#include <vector>

namespace {

DrawingModuleLink g_noModules;
DrawingModuleLink* g_moduleLink = &g_noModules;

// "Error reading DWG file!" and, where the reader knows it, why: "The file
// ends at byte 4096, before its object map."
QString withReason(const std::wstring& message, const std::wstring& reason)
{
    QString text = QString::fromStdWString(message);
    if (reason.empty())
        return text;
    QString why = QString::fromStdWString(reason);
    why[0] = why[0].toUpper();
    if (!why.endsWith(QLatin1Char('.')))
        why += QLatin1Char('.');
    return text + QLatin1Char('\n') + why;
}

bool hasExtension(const QString& path, const char* extension)
{
    // The extension as a path split gives it: after the last dot of the
    // file-name part.
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < nameStart)
        return false;
    return path.mid(dot).compare(QLatin1String(extension), Qt::CaseInsensitive) == 0;
}

// The path with its extension (if any) replaced by ".dxf".
QString withDxfExtension(const QString& path)
{
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot >= nameStart ? path.left(dot) : path;
    return stem + QStringLiteral(".dxf");
}

QString supportFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/support");
}

// What the DXF reader asks of the window that shows the drawing: the model
// view's offset, glyphs and grey level.
class ViewDxfHost : public DxfHost {
public:
    explicit ViewDxfHost(const CMyView& view) : view_(view) {}

    double offsetX() const override { return view_.coordOffset.x; }
    double offsetY() const override { return view_.coordOffset.y; }
    const GlyphTable& glyphs() const override { return view_.glyphTable ? *view_.glyphTable : glyphTable(); }
    float greyLevel() const override { return view_.greyLevel; }

private:
    const CMyView& view_;
};

// A layout view ready for paper space, as the frame sets up its first one.
void prepareLayoutView(CMyView& view, const CMainFrame* mainFrame)
{
    view.isLayout = true;
    view.paperSpaceActive = true;
    view.initWorkspace();
    view.updatePaperMetrics();
    view.glReady = true;
    fillCommandBox(view, mainFrame);
}

// The drawing's layouts as read, each on its tab in the drawing's order: the
// frame's layout tabs take the first ones and a tab is added for each further
// one. The viewport read last is the current one, as the one made last.
void showReadLayouts(CChildFrame& frame)
{
    DrawingData& drawing = frame.drawing;
    for (int32_t i = 0; i < drawing.layoutCount(); ++i) {
        LayoutSpace* layout = drawing.layout(i);
        const int tab = i + 1;
        const QString name = layout->name.empty() ? QStringLiteral("Layout%1").arg(tab)
                                                  : QString::fromStdWString(layout->name);
        CMyView* view = frame.getViewOfTab(tab);
        if (!view) {
            if (frame.addView(name) != tab)
                return;
            view = frame.getViewOfTab(tab);
            prepareLayoutView(*view, frame.mainFrame);
        }
        view->layout = layout;
        frame.tabView()->setTabText(tab, name);
        // A layout read without a viewport stays without one: a save must
        // not add a frame the file did not have.
        view->currentViewportIndex = static_cast<int>(layout->viewportIds.size()) - 1;
        view->currentViewportId = layout->viewportIds.empty() ? -1 : layout->viewportIds.back();
    }
}

} // namespace

DrawingModuleLink* installDrawingModuleLink(DrawingModuleLink* link)
{
    DrawingModuleLink* previous = g_moduleLink;
    g_moduleLink = link ? link : &g_noModules;
    return previous == &g_noModules ? nullptr : previous;
}

DrawingModuleLink& drawingModuleLink()
{
    return *g_moduleLink;
}

void fireDrawingOpened()
{
    g_moduleLink->drawingOpened();
}

void fireDrawingClose()
{
    g_moduleLink->drawingClose();
}

DrawingFormat drawingFormatOf(const QString& path)
{
    return hasExtension(path, ".dwg") ? DrawingFormat::Dwg : DrawingFormat::Dxf;
}

void fillCommandBox(CMyView& view, const CMainFrame* mainFrame)
{
    if (mainFrame) {
        for (const std::wstring& name : mainFrame->commandNames)
            view.commandBox.items.push_back(name);
    }
    for (const std::wstring& name : drawingModuleLink().commandNames())
        view.commandBox.items.push_back(name);
}

CTarvexDoc::CTarvexDoc(QObject* parent) : QObject(parent) {}

CTarvexDoc::~CTarvexDoc() = default;

bool CTarvexDoc::bind(bool forSave)
{
    if (!childFrame)
        childFrame = frame_;
    if (!childFrame)
        return false;
    if (!forSave) {
        if (!modelView && !childFrame->views.empty())
            modelView = childFrame->views.front();
        if (!childFrame->activeView && modelView) {
            if (CMainFrame* main = childFrame->mainFrame)
                main->currentView = modelView;
            childFrame->activeView = modelView;
        }
    }
    drawing = &childFrame->drawing;
    return true;
}

void CTarvexDoc::ResetDrawing()
{
    if (!bind(false))
        return;
    drawing->reset();
    if (modelView)
        modelView->prepareView(NewDrawingPreparation, false);

    if (childFrame->mainFrame && masterLineTypes().empty())
        loadLineTypes(supportFolder().toStdString());

    // The layout view is set up without showing its tab: a GL widget shown
    // once keeps its multisampled framebuffer, some 30 MB the empty start
    // would carry for a tab the user may never open.
    if (childFrame->views.size() > 1 && childFrame->views.back())
        childFrame->setFrameTimer(CChildFrame::ViewSetupTimer, CChildFrame::ViewSetupDelayMs);
    // The pane must not go on showing the emptied drawing's rows.
    if (CMainFrame* main = childFrame->mainFrame; main && main->selectionPalette)
        main->selectionPalette->refreshValues();
}

bool CTarvexDoc::OnNewDocument()
{
    DeleteContents();
    setPathName(QString());
    setModified(false);

    ResetDrawing();
    if (!childFrame)
        return false;
    if (modelView) {
        modelView->initWorkspace();
        modelView->gridAllowed = true;
        childFrame->activateView(0);
        modelView->sceneDirty = true;
        modelView->requestRegen();
        fillCommandBox(*modelView, childFrame->mainFrame);
        modelView->hoverEnabled = true;
    }
    return true;
}

bool CTarvexDoc::OnOpenDocument(const QString& path)
{
    DeleteContents();
    setModified(false);

    if (!bind(false) || childFrame->views.empty() || !modelView)
        return false;

    if (modelView->textureCaching) {
        ContextGuard gl(*modelView->window);
        if (gl.current()) {
            if (modelView->singleTexture)
                modelView->createSingleCache();
            else
                modelView->createTiledCache();
        }
    }
    modelView->sceneDirty = true;
    modelView->prepareView(OpenedDrawingPreparation, true);
    modelView->refitSplines = true;

    drawing->resetCounters();
    if (g_startedWithFile) {
        // The loader appends: only the first drawing of the process fills the
        // table, or every later open would add the support file again.
        if (masterLineTypes().empty())
            loadLineTypes(supportFolder().toStdString());
    } else {
        drawing->currentLineType = 0;
    }

    CMyView* layoutView = childFrame->views.size() > 1 ? childFrame->views.back() : nullptr;
    if (layoutView)
        prepareLayoutView(*layoutView, childFrame->mainFrame);

    ViewDxfHost host(*modelView);
    // A file cut short keeps what was read before the cut; the user is told,
    // as of everything else the drawing lost.
    lostOnOpen_.clear();
    const auto report = [&](const auto& result) {
        if (!result.message().empty())
            showMessageBox(withReason(result.message(), result.reason), childFrame);
        if (!result.opened())
            return false;
        lostOnOpen_ = echoReadNotices(result.notRead, result.notKeptOnSave);
        if (lostOnOpen_.isEmpty() && !result.message().empty())
            lostOnOpen_ = QString::fromStdWString(result.message());
        return true;
    };
    bool opened = false;
    // A name the library cannot take (a path conversion throws) is a file
    // not read, never the end of the program.
    try {
        opened = drawingFormatOf(path) == DrawingFormat::Dwg
                     ? report(readDwgDrawing(path.toStdString(), *drawing, host,
                                             layoutView ? layoutView->layout : nullptr, &drawing->imageDefs,
                                             &drawing->imageHandles))
                     : report(readDxfDrawing(path.toStdString(), *drawing, host,
                                             layoutView ? layoutView->layout : nullptr, &drawing->imageDefs,
                                             &drawing->imageHandles));
    } catch (const std::exception& failure) {
        showMessageBox(QStringLiteral("Error reading drawing file!\n") + QString::fromUtf8(failure.what()), childFrame);
    }
    if (!opened)
        return false;
    // What the read freed (its buffers, records and vectors outgrown) goes
    // back to the system rather than staying in the heap beside the drawing.
    malloc_trim(0);
    // Taken from the program's own patterns (saved so) or kept as read: told,
    // not counted as lost. The drawing opened at start-up comes before the
    // table is read: the file is read here then.
    std::vector<HatchPattern> readHere;
    const OwnPatterns ownPatterns = [&]() -> const std::vector<HatchPattern>& {
        HatchPatternTable& table = hatchPatternTable();
        table.waitUntilLoaded();
        if (table.loaded())
            return table.patterns();
        readHatchPatternFile(std::filesystem::path(supportFolder().toStdString()) / "tarv.pat", readHere);
        return readHere;
    };
    if (const std::wstring patterns = takeOwnPatternsForUndefined(*drawing, ownPatterns); !patterns.empty())
        commandOutput().echoMessage(patterns);

    if (layoutView)
        showReadLayouts(*childFrame);
    modelView->requestRegen();
    fillLineTypeCombo();
    modelView->suspendDrawing = true;
    modelView->requestRegen();
    modelView->suspendDrawing = false;
    modelView->gridAllowed = true;
    fillCommandBox(*modelView, childFrame->mainFrame);
    modelView->updateModelMatrix();
    std::wstring unused;
    modelView->zoomExtents(unused);
    openedView_ = modelViewPlace(*modelView);
    modelView->regenDisplayLists = true;
    modelView->requestRegen();

    fireDrawingOpened();

    for (CMyView* view : childFrame->views)
        view->hoverEnabled = true;
    removeInterruptedSaves(std::filesystem::path(path.toStdString()).parent_path());
    // What was lost is lost on disk too once saved: the drawing differs from
    // its file.
    if (!lostOnOpen_.isEmpty())
        setModified(true);
    return true;
}

bool CTarvexDoc::OnSaveDocument(const QString& path)
{
    if (drawingFormatOf(path) == DrawingFormat::Dwg) {
        const QString renamed = withDxfExtension(path);
        showMessageBox(QStringLiteral("Saving to *.DWG is not yet supported. File will be renamed to ") + renamed +
                           QStringLiteral("\nPlease save again."),
                       frame_);
        setPathName(renamed);
        // A file of that name is not the drawing's: the next save asks. The
        // original is no longer the file saved to.
        confirmReplace_ = true;
        lostOnOpen_.clear();
        return false;
    }

    QString error;
    if (!writeDrawing(path, error)) {
        showMessageBox(QStringLiteral("Error saving DXF file!") + (error.isEmpty() ? QString() : QStringLiteral("\n") + error),
                       childFrame ? childFrame : frame_);
        return false;
    }
    if (!hasExtension(path, ".bak"))
        setModified(false);
    return true;
}

QString CTarvexDoc::writeAutosave(const QString& path)
{
    QString error;
    if (writeDrawing(path, error))
        return {};
    return error.isEmpty() ? QStringLiteral("the file could not be written") : error;
}

bool CTarvexDoc::writeDrawing(const QString& path, QString& error)
{
    if (!childFrame)
        childFrame = frame_;
    if (!childFrame)
        return false;
    drawing = &childFrame->drawing;

    buildDimensionBlocks(*drawing, modelView ? modelView->glyphTable : nullptr);
    if (modelView)
        noteShownView(*modelView, openedView_, drawing->activeView);
    std::wstring reason;
    // A figure still being drawn is no part of the file.
    const UnfinishedEntityHidden unfinished(childFrame->activeView);
    SkippedKinds notWritten;
    bool written = false;
    try {
        written = writeDxfDrawing(path.toStdString(), *drawing, &drawing->imageDefs, reason, &notWritten);
    } catch (const std::exception& failure) {
        reason = QString::fromUtf8(failure.what()).toStdWString();
    }
    error = QString::fromStdWString(reason);
    if (written && !notWritten.empty())
        commandOutput().echoMessage(L"Not saved: " + notWritten.list());
    return written;
}

void CTarvexDoc::OnCloseDocument()
{
    if (closing_)
        return;
    closing_ = true;
    if (modelView)
        modelView->glReady = false;
    fireDrawingClose();
    DeleteContents();
    // Closed by the user's choice: its autosave files have served.
    for (const QString& file : autosaveFiles_) {
        QFile::remove(file);
        unlistOpenAutosave(file);
    }
    if (!untitledAutosave_.isEmpty()) {
        QFile::remove(untitledAutosave_);
        unlistOpenAutosave(untitledAutosave_);
    }
    untitledAutosaveLock_.release();
    file_.release();
    if (childFrame && !childFrame->isClosing())
        childFrame->close();
}

void CTarvexDoc::DeleteContents()
{
    openedView_.reset();
    if (childFrame)
        fireDrawingClose();
}

bool CTarvexDoc::saveModified()
{
    if (!modified_)
        return true;
    switch (askYesNoCancel(QStringLiteral("Save changes to %1?").arg(title_), frame_)) {
    case MessageAnswer::Yes:
        return doFileSave();
    case MessageAnswer::No:
        return true;
    case MessageAnswer::Cancel:
        break;
    }
    return false;
}

bool CTarvexDoc::doSave(const QString& path)
{
    if (!OnSaveDocument(path))
        return false;
    setPathName(path);
    lostOnOpen_.clear();
    confirmReplace_ = false;
    return true;
}

bool CTarvexDoc::doFileSave()
{
    // A DWG is never written: its drawing goes to a DXF the user names. The
    // name a DWG was given for its DXF is a proposal: a file of that name is
    // not replaced before the Save As dialog has asked.
    if (pathName_.isEmpty() || drawingFormatOf(pathName_) == DrawingFormat::Dwg ||
        (confirmReplace_ && QFileInfo::exists(pathName_)))
        return doFileSaveAs();
    const QString name = QFileInfo(pathName_).fileName();
    // Before replacing the file: Yes goes on, No offers Save As, Cancel keeps it.
    MessageAnswer answer = MessageAnswer::Yes;
    if (file_.changedOnDisk())
        answer = askYesNoCancel(
            QStringLiteral("%1 was changed by another program since it was opened. Replace it?").arg(name), frame_);
    if (answer == MessageAnswer::Yes && !lostOnOpen_.isEmpty())
        answer = askYesNoCancel(QStringLiteral("%1 lost what could not be read when it was opened:\n%2\n"
                                               "Replace %1 on disk with the drawing as it is now?")
                                    .arg(name, lostOnOpen_),
                                frame_, MessageQuestion::ReplaceFileAfterLosses);
    if (answer == MessageAnswer::No)
        return doFileSaveAs();
    if (answer == MessageAnswer::Cancel)
        return false;
    return doSave(pathName_);
}

namespace {

CTarvexDoc::SaveAsChooser& saveAsChooser()
{
    static CTarvexDoc::SaveAsChooser chooser = [](QWidget* parent, const QString& proposed) {
        return QFileDialog::getSaveFileName(parent, QString(), proposed, QStringLiteral("DXF Drawing (*.dxf)"));
    };
    return chooser;
}

} // namespace

CTarvexDoc::SaveAsChooser CTarvexDoc::setSaveAsChooser(SaveAsChooser chooser)
{
    SaveAsChooser previous = std::move(saveAsChooser());
    saveAsChooser() = std::move(chooser);
    return previous;
}

bool CTarvexDoc::doFileSaveAs()
{
    // Only DXF is written: a DWG's name is offered as its DXF twin.
    QString proposed = pathName_.isEmpty()                                ? title_ + QStringLiteral(".dxf")
                       : drawingFormatOf(pathName_) == DrawingFormat::Dwg ? withDxfExtension(pathName_)
                                                                          : pathName_;
    for (;;) {
        const QString chosen = saveAsChooser()(frame_, proposed);
        if (chosen.isEmpty())
            return false;
        if (hasExtension(chosen, ".dxf"))
            return doSave(chosen);
        // The dialog asked about the name as typed, not this one.
        const QString path = chosen + QStringLiteral(".dxf");
        if (!QFileInfo::exists(path))
            return doSave(path);
        switch (askYesNoCancel(QStringLiteral("%1 already exists. Replace it?").arg(QFileInfo(path).fileName()), frame_)) {
        case MessageAnswer::Yes:
            return doSave(path);
        case MessageAnswer::No:
            proposed = path;
            break;
        case MessageAnswer::Cancel:
            return false;
        }
    }
}

void CTarvexDoc::noteAutosave(const QString& file)
{
    if (!autosaveFiles_.contains(file))
        autosaveFiles_.append(file);
    listOpenAutosave({file, pathName_}, listedAutosave_);
    listedAutosave_ = file;
    // Saved under a name and autosaved beside it: the autosave it had as a
    // drawing never saved would come back after a crash as a stale twin.
    if (!pathName_.isEmpty() && !untitledAutosave_.isEmpty()) {
        QFile::remove(untitledAutosave_);
        untitledAutosaveLock_.release();
        untitledAutosave_.clear();
    }
}

QString CTarvexDoc::takeRecovery(const QString& autosave, const QString& ownPath)
{
    const QString time = QFileInfo(autosave).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    adoptAutosave(autosave, ownPath);
    // Twins in two folders share a title: the path tells them apart.
    return QStringLiteral("Recovered %1 from its autosave of %2").arg(ownPath.isEmpty() ? title_ : ownPath, time);
}

void CTarvexDoc::adoptAutosave(const QString& autosave, const QString& ownPath, bool older)
{
    if (ownPath.isEmpty()) {
        pathName_.clear();
        file_.guard(QString());
        setUntitledAutosavePath(autosave);
        setTitle(QFileInfo(autosave).completeBaseName());
    } else {
        setPathName(ownPath);
        removeInterruptedSaves(std::filesystem::path(ownPath.toStdString()).parent_path());
    }
    // Listed at once: a crash before the next autosave still finds it.
    if (!older)
        noteAutosave(autosave);
    setModified(true);
}

void CTarvexDoc::setUntitledAutosavePath(const QString& path)
{
    untitledAutosave_ = path;
    untitledAutosaveLock_.guard(path);
}

void CTarvexDoc::setPathName(const QString& path)
{
    pathName_ = path;
    file_.guard(path);
    if (!path.isEmpty())
        setTitle(QFileInfo(path).fileName());
}

void CTarvexDoc::setModified(bool modified)
{
    if (modified == modified_)
        return;
    modified_ = modified;
    emit modifiedChanged(modified_);
}

void CTarvexDoc::setTitle(const QString& title)
{
    if (title == title_)
        return;
    title_ = title;
    emit titleChanged(title_);
}
