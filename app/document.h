#pragma once

#include "drawing_file_guard.h"
#include "shown_view.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CChildFrame;
class CMainFrame;
class CMyView;
class DrawingData;
class QWidget;

// What drawings ask of the extension modules: their OnDrawingOpened and
// OnDrawingClose handlers, and the names of the commands they registered.
// The module host installs its link; until then there are no modules.
class DrawingModuleLink {
public:
    virtual ~DrawingModuleLink() = default;
    virtual void drawingOpened() {}
    virtual void drawingClose() {}
    // The registered command names (not the aliases), upper case, in
    // registration order.
    virtual std::vector<std::wstring> commandNames() { return {}; }
};

// Installs the link (not owned); nullptr puts the silent default back.
// Returns the link installed before (null for the default).
DrawingModuleLink* installDrawingModuleLink(DrawingModuleLink* link);
DrawingModuleLink& drawingModuleLink();
void fireDrawingOpened();
void fireDrawingClose();

// The reader a file goes to, by the extension of its name (letter case does
// not count): ".dwg" to the DWG import, everything else to the DXF reader.
enum class DrawingFormat { Dxf, Dwg };
DrawingFormat drawingFormatOf(const QString& path);


// Adds the command names to the view's floating command box: the main
// frame's copy of the built-in names, then the modules' command names.
void fillCommandBox(CMyView& view, const CMainFrame* mainFrame);

// The document of one drawing window. It keeps no drawing of its own: it
// binds new, open, save and close to the drawing and views of its child
// frame. UI thread only.
class CTarvexDoc : public QObject {
    Q_OBJECT
public:
    explicit CTarvexDoc(QObject* parent = nullptr);
    ~CTarvexDoc() override;

    // Bound lazily on the first new, open or save; none owned.
    DrawingData* drawing = nullptr;
    CChildFrame* childFrame = nullptr;
    CMyView* modelView = nullptr;

    // The frame that shows this document; set by whoever creates the pair,
    // before new or open runs.
    void attachFrame(CChildFrame* frame) { frame_ = frame; }

    // A new drawing: empties the path, clears the modified flag, resets the
    // drawing and prepares its views. False when there is no frame.
    bool OnNewDocument();
    // Reads the file into the frame's drawing: DXF, or (by extension) the
    // DWG import. False, after a message box, when it cannot be read.
    bool OnOpenDocument(const QString& path);
    // Writes the drawing as DXF to the path. A ".dwg" name is refused with a
    // message, and the document takes the ".dxf" name instead; a failed write
    // shows "Error saving DXF file!" with the reason. A ".bak" path leaves
    // the modified flag as it was; every other successful save clears it.
    // Carried records left out are named in the history.
    bool OnSaveDocument(const QString& path);
    // The autosave: writes the drawing as it stands (a figure still being
    // drawn left out) to the file; the modified flag stays. The reason when
    // it failed, else empty; nothing is shown.
    QString writeAutosave(const QString& path);
    // Stops the views drawing, tells the modules, and closes the frame.
    void OnCloseDocument();
    // Tells the modules the drawing closes, once the frame is known.
    void DeleteContents();
    // Empties the drawing and gives it layer "0" and style "Standard".
    void ResetDrawing();

    // Before the drawing closes: a changed drawing asks whether to save it.
    // False when the user cancels or the save fails (the drawing stays open).
    bool saveModified();
    // Saves to the path and, when that worked, makes it the document's path.
    bool doSave(const QString& path);
    // Save: to the document's path, or through Save As when it has none, when
    // it is a DWG (only DXF is written) or when it is the name proposed for
    // a DWG's DXF and a file of that name exists. A drawing that lost
    // something when opened, or whose file another program changed since it
    // was read or saved, asks before it replaces its file (No: Save As).
    bool doFileSave();
    // Save As: asks for a name, then saves there, as DXF: a name without
    // ".dxf" gets it, and a file of that name is replaced only when the user
    // says so. False when cancelled.
    bool doFileSaveAs();
    // What Save As asks with: the path chosen for the proposed one, empty
    // when cancelled. A file dialog unless replaced; returns the one before.
    using SaveAsChooser = std::function<QString(QWidget* parent, const QString& proposed)>;
    static SaveAsChooser setSaveAsChooser(SaveAsChooser chooser);

    // The framework's document record.
    const QString& pathName() const { return pathName_; }
    // Sets the path and makes the title its file name; the file as it is
    // now is the one the drawing was read from or saved to, locked for it.
    void setPathName(const QString& path);
    const DrawingFileGuard& fileGuard() const { return file_; }
    const QString& title() const { return title_; }
    void setTitle(const QString& title);
    bool isModified() const { return modified_; }
    bool isClosing() const { return closing_; }
    void setModified(bool modified);

    // The autosave file of a drawing never saved; empty until its first
    // autosave takes one.
    const QString& untitledAutosavePath() const { return untitledAutosave_; }
    // Takes the file, locked for this drawing: a start of another instance
    // leaves it alone.
    void setUntitledAutosavePath(const QString& path);
    // An autosave went to the file: it is listed for a start after a crash
    // until the drawing closes, which removes it.
    void noteAutosave(const QString& file);

    // The drawing was opened from its autosave file after a run that did not
    // end cleanly: it takes back its own path (empty: a drawing never saved,
    // which autosaves on into that file) and counts as changed. The line that
    // tells the user, naming the drawing (its whole path when it has one)
    // and the autosave's time.
    QString takeRecovery(const QString& autosave, const QString& ownPath);
    // The same without the message: the user chose the autosave when the
    // drawing was opened. An older version's autosave (older) may be a
    // twin's: it is left as it is, never listed or removed.
    void adoptAutosave(const QString& autosave, const QString& ownPath, bool older = false);

    // What the open could not read ("Not read: ..."); empty when nothing was
    // lost. A save over the drawing's own file asks first while it is set.
    const QString& lostOnOpen() const { return lostOnOpen_; }

signals:
    // The title changed (the frame and the main window show it).
    void titleChanged(const QString& title);
    // The drawing came to differ from its file, or no longer does.
    void modifiedChanged(bool modified);

private:
    bool bind(bool forSave);
    // Writes the drawing as DXF; false with the reason.
    bool writeDrawing(const QString& path, QString& error);

    CChildFrame* frame_ = nullptr;
    QString pathName_;
    QString title_;
    QString untitledAutosave_;
    DrawingFileGuard untitledAutosaveLock_;
    QStringList autosaveFiles_;
    QString listedAutosave_; // the one on the list of open drawings' autosaves
    QString lostOnOpen_;
    DrawingFileGuard file_;
    bool confirmReplace_ = false; // the path is a name proposed, not chosen
    // Where the model view stood once the drawing was opened: a save after
    // the user moved it stores the view shown.
    std::optional<ModelViewPlace> openedView_;
    bool modified_ = false;
    bool closing_ = false;
};
