/*
 * Reports a fixed version text through a caller's buffer of TvVersionSize.
 */
#include "text_buffers.h"

#include "tarvex_extension.h"

void GetVersion(wchar_t* version)
{
    copyToBuffer(version, TvVersionSize, L"2.0.0.0");
}
