#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <string>

class CChildFrame;
class CMainFrame;
class CTarvexDoc;

// Process-wide values set at start-up (the background level is
// renderState().backgroundGrey, the point size displaySettings().pointSize,
// the cursor Y correction appState().cursorYCorrection).
extern bool g_eraseBackgroundOnce;  // the first background erase of a view fills once
// The program was started to open a file (its command line, or a recovery).
extern bool g_startedWithFile;

// What start-up tells the extension modules; the module host installs its
// sink, until then nobody hears.
class ApplicationEventSink {
public:
    virtual ~ApplicationEventSink() = default;
    // The main frame is being created: the modules load first.
    virtual void frameCreating(CMainFrame&) {}
    virtual void applicationStarted() {}
    // The main window is being closed (also when a save question cancels it).
    virtual void applicationExit() {}
};
// Installs the sink (not owned); nullptr puts the silent default back.
// Returns the sink installed before (null for the default).
ApplicationEventSink* installApplicationEventSink(ApplicationEventSink* sink);
void fireApplicationStarted();
void fireFrameCreating(CMainFrame& frame);
void fireApplicationExit();

// The application: start-up, the document template (new and open), the clean
// exit and the deferred regeneration.
class CTarvexApp : public QApplication {
    Q_OBJECT
public:
    // Sets the default surface format and shared contexts before the base
    // is built, then the "C" numeric locale and the application names.
    CTarvexApp(int& argc, char** argv);
    ~CTarvexApp() override;

    static CTarvexApp* instance();

    // Start-up: false ends the program before the event loop.
    bool InitInstance();
    // The clean exit: recoverFile is emptied.
    int ExitInstance();

    CMainFrame* mainFrame() const { return mainFrame_.get(); }

    // The document template: a new drawing window with a new drawing, or
    // with a file read into it. Null (the window closed again) on failure,
    // after the message.
    CTarvexDoc* OnFileNew();
    // An autosave newer than the file is offered first: Yes reads the
    // autosave under the file's name (changed), No the file, Cancel nothing.
    CTarvexDoc* OpenDocumentFile(const QString& path);
    // File Open: asks for a file, then opens it.
    void OnFileOpen();
    // The About box.
    void OnAppAbout();

    // The arguments start-up parses (without the program name); defaults to
    // the process's own.
    void setArguments(const QStringList& arguments) { arguments_ = arguments; }

private:
    void finishPlainStart();
    // A drawing window of this title is open.
    bool openDocumentTitled(const QString& title) const;
    void finishStartWithDrawing();
    // Sends MNULOAD to the command line.
    void loadMenus();

    std::unique_ptr<CMainFrame> mainFrame_;
    QStringList arguments_;
    // Start-up itself opens a drawing (a file or a recovery).
    bool opensDrawingAtStart_ = false;
    int untitledCount_ = 0;
};
