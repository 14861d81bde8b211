#pragma once

// What the module's commands ask of the desktop: a Lisp file chosen in a
// dialog, and a file opened in the desktop's editor. Tests put in their own.

#include <string>

class LispDesktop {
public:
    // The chosen file's path; empty when the dialog was cancelled.
    virtual std::wstring chooseLispFile() = 0;
    // False when the editor could not be launched.
    virtual bool openInEditor(const std::wstring& path) = 0;

protected:
    ~LispDesktop() = default;
};

extern "C" {
// Replaces the desktop the commands use; null restores the real one.
using LispModuleSetDesktopFn = void (*)(LispDesktop* desktop);
// Reads tarv.mnu from the given support folder, as MNULOAD does from the
// one beside the program.
using LispModuleLoadMenuFn = int (*)(const wchar_t* supportFolder);
}
