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
