#include "tarvex_extension.h"

extern "C" TARVEX_API int TarvexExtEntryPoint(wchar_t* commandPrefix, wchar_t* valuePrefix)
{
    wchar_t version[TvVersionSize];
    GetVersion(version);
    *commandPrefix = L'#';
    *valuePrefix = L'$';
    return 1;
}
