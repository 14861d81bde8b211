// The module's commands: APPLOAD, LISPEDIT, LISPPOLY and TESTLINE.
#include "lisp_desktop.h"
#include "lisp_module.h"
#include "source_file_loading.h"

#include "lisp_reader.h"
#include "utf8_text.h"
#include "tarvex_db.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cwchar>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace {

class RealDesktop : public LispDesktop {
public:
    std::wstring chooseLispFile() override
    {
        QFileDialog dialog(nullptr);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(QStringLiteral("lsp"));
        dialog.setNameFilter(QStringLiteral("Lisp files (*.lsp)"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().first().toStdWString();
    }
    bool openInEditor(const std::wstring& path) override
    {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdWString(path)));
    }
} realDesktop;

LispDesktop* desktop = &realDesktop;

constexpr std::size_t lispFilePathSize = 256;
wchar_t lispFilePath[lispFilePathSize] = {};
std::int32_t lispPolyId = -1;

constexpr wchar_t filePrompt[] = L"Enter lisp file (.lsp) full path or <Browse...>: ";

// The files the user loaded with APPLOAD, as their canonical paths: all that
// Lisp may have LISPEDIT open. UI thread only.
std::set<QString> userLoadedFiles;

// A file: the path typed (by the user, or fed by Lisp), or the one the user
// chose in the dialog when only Enter was typed.
struct AskedFile {
    std::wstring path;
    bool fedByLisp = false;
};

// The whole typed line is the path; quotes around it go.
std::wstring typedPath()
{
    std::wstring path = typedInput();
    if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"')
        path = path.substr(1, path.size() - 2);
    return path;
}

AskedFile askForFile()
{
    AskedFile file{typedPath(), lispFeedsCommandLine};
    if (file.path.empty()) {
        AllowTopMost(true);
        file.path = desktop->chooseLispFile();
        AllowTopMost(false);
        file.fedByLisp = false;
    }
    return file;
}

// The first step asks for the file; the next reads the answer. Empty while
// asking or when no file was given.
AskedFile fileOfStep(int* step)
{
    if (*step <= 1) {
        DisplayPromptMsg(filePrompt);
        // A path may hold blanks: Space is part of it, only Enter ends it.
        SetUserInputMode(5, false, 0, 0, 0);
        ++*step;
        return {};
    }
    return askForFile();
}

// The file itself (links followed) when it is Lisp source text: a regular
// file named ".lsp" with no NUL byte at its start (programs have them).
// Empty for anything else.
QString lispSourceFile(const std::wstring& path)
{
    const QFileInfo info(QString::fromStdWString(path));
    const QString file = info.canonicalFilePath();
    if (file.isEmpty() || !QFileInfo(file).isFile() ||
        QFileInfo(file).suffix().compare(QLatin1String("lsp"), Qt::CaseInsensitive) != 0)
        return {};
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly) || source.read(65536).contains('\0'))
        return {};
    return file;
}

void lispFileWorker(std::wstring path)
{
    const std::filesystem::path file = pathFromWide(path);
    const std::optional<std::vector<LispSourcePart>> parts = readLispSource(file);
    if (!parts) {
        showOutput(unreadableLispFileText(path));
        return;
    }
    const std::wstring fileName = wideFromPath(file.filename());
    // Each error is shown as it comes; the file is said loaded only after
    // it loaded without one.
    const int errors = evaluateLispSource(fileName, *parts);
    if (errors == 0)
        showOutput(fileName + L" successfully loaded.");
    else if (errors > 0)
        showOutput(fileName + L" loaded with " + std::to_wstring(errors) + (errors == 1 ? L" error." : L" errors."));
    Regen();
}

bool readableFile(const std::wstring& path)
{
    const QFileInfo info(QString::fromStdWString(path));
    return info.isFile() && info.isReadable();
}

void addVertex(double x, double y, int& step)
{
    updatePolyline(lispPolyId, -1, x, y);
    SetUserInputMode(1, true, x, y, 0);
    ++step;
}

} // namespace

extern "C" {

TARVEX_EXPORT void LispModuleSetDesktop(LispDesktop* replacement)
{
    desktop = replacement ? replacement : &realDesktop;
}

TARVEX_EXPORT int AppLoad(int* step, unsigned)
{
    const AskedFile asked = fileOfStep(step);
    const std::wstring& path = asked.path;
    if (path.empty())
        return 1;
    if (!readableFile(path)) {
        DisplayMsg(unreadableLispFileText(path).c_str());
        return 1;
    }
    if (!asked.fedByLisp)
        userLoadedFiles.insert(QFileInfo(QString::fromStdWString(path)).canonicalFilePath());
    copyCut(lispFilePath, lispFilePathSize, path);
    GetMainFrameWindow(hostWindow);
    startWorker([path] { lispFileWorker(path); });
    return 1;
}

TARVEX_EXPORT int LispEdit(int* step, unsigned)
{
    const AskedFile asked = fileOfStep(step);
    const std::wstring& path = asked.path;
    if (path.empty())
        return 1;
    // The desktop opens whatever it is handed, programs included: only Lisp
    // source goes, and Lisp names only files the user loaded.
    const QString file = lispSourceFile(path);
    if (file.isEmpty()) {
        DisplayMsg((L"Error: LISPEDIT opens Lisp source files (.lsp) only: " + path).c_str());
        return 1;
    }
    if (asked.fedByLisp && !userLoadedFiles.contains(file)) {
        DisplayMsg((L"Error: from Lisp, LISPEDIT opens only files loaded with APPLOAD: " + path).c_str());
        return 1;
    }
    if (desktop->openInEditor(file.toStdWString()))
        DisplayMsg(L"Lisp file edited successfully.");
    else
        DisplayMsg((L"Error: cannot open " + path + L" in an editor!").c_str());
    return 1;
}

TARVEX_EXPORT int LispPoly(int* step, unsigned)
{
    if (*step <= 1) {
        setWorkingLayer(L"");
        auto* proxy = new TvDb2DPolyline();
        addPolyline(proxy, false, false);
        lispPolyId = proxy->objectId;
        delete proxy;
        addObjectExtDataInt(lispPolyId, L"Integer number", 45, true);
        addObjectExtDataDouble(lispPolyId, L"Real number", 45.763, true);
        addObjectExtDataString(lispPolyId, L"String", L"How are you?", true);
        SetUserInputMode(1, false, 0, 0, 0);
        DisplayPromptMsg(L"Specify first point or [Cancel]: <Cancel> ");
        ++*step;
        return 1;
    }
    DisplayPromptMsg(L"Specify next point or [Finish/Cancel/Undo]: <Finish> ");
    int type = 0;
    GetInputType(type);
    if (type != 0) {
        double x = 0, y = 0, z = 0;
        GetInputPoint(x, y, z);
        addVertex(x, y, *step);
        return 1;
    }
    const std::wstring text = typedInput();
    if (text.empty()) {
        DisplayMsg(L"Lisp polyline entered successfully.");
        return 1;
    }
    const std::vector<std::wstring> pieces = lispSplit(text, L",");
    if (pieces.size() < 2) {
        DisplayMsg(L"Error: wrong input!");
        return 1;
    }
    addVertex(std::wcstod(pieces[0].c_str(), nullptr), std::wcstod(pieces[1].c_str(), nullptr), *step);
    return 1;
}

TARVEX_EXPORT int TestLine(int*, unsigned)
{
    TvDbLine line;
    line.addPoint(mmPoint(25.34, 18.0, 0));
    line.addPoint(mmPoint(48.5, 27.5, 0));
    addLine(&line);
    return 1;
}

} // extern "C"
