// Loading a Lisp source file: its parts evaluated in turn, its errors shown.
#include "source_file_loading.h"
#include "lisp_module.h"

#include "lisp_environment.h"
#include "lisp_eval.h"

#include <string>

namespace {

std::wstring_view faultText(LispSourceFault fault)
{
    return fault == LispSourceFault::ExtraClosing ? L";error; extra closing parenthesis"
                                                  : L";error; missing closing parenthesis";
}

void showLocated(std::wstring_view fileName, std::size_t line, std::wstring_view message)
{
    // The file names where the error is; the message reads as it does for a
    // typed line, on the same line (an ending line feed would leave a blank).
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r'))
        message.remove_suffix(1);
    showOutput(std::wstring(fileName) + L", line " + std::to_wstring(line) + L": " + std::wstring(message));
}

} // namespace

int evaluateLispSource(std::wstring_view fileName, const std::vector<LispSourcePart>& parts)
{
    int errors = 0;
    for (const LispSourcePart& part : parts) {
        if (part.fault != LispSourceFault::None) {
            showLocated(fileName, part.line, faultText(part.fault));
            ++errors;
            continue;
        }
        LispErrorText error;
        lispEval(lispRead(part.text), &globalEnvironment, error);
        // A command the expression's lines left waiting ends with it.
        endFedCommand();
        if (lispModuleClosing())
            return -1;
        if (error.view() == lispCancelText) {
            showOutput(lispCancelText);
            return -1;
        }
        if (!error.empty()) {
            showLocated(fileName, part.line, error.view());
            ++errors;
        }
    }
    return errors;
}

std::wstring unreadableLispFileText(std::wstring_view path)
{
    return L"Error: cannot read Lisp file " + std::wstring(path) + L"!";
}
