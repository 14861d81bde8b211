/*
 * Finds which loaded library an address belongs to and builds the wide text that reports a failed
 * module call.
 */
#include "module_calls.h"

#include "api_support.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

std::wstring moduleNameOf(const void* function)
{
    Dl_info info{};
    if (!function || !dladdr(function, &info) || !info.dli_fname)
        return {};
    return upperCase(QFileInfo(QFile::decodeName(info.dli_fname)).fileName().toStdWString());
}

std::wstring withFault(const std::wstring& warning, const std::wstring& fault)
{
    if (fault.empty())
        return warning;
    std::wstring text = warning;
    // The line end moves behind the bracket: "failed!\n" with fault "x" becomes "failed! (x)\n".
    while (!text.empty() && text.back() == L'\n')
        text.pop_back();
    return text + L" (" + fault + L")\n";
}

std::wstring faultText(const std::string& what)
{
    return QString::fromUtf8(what.data(), static_cast<qsizetype>(what.size())).toStdWString();
}
