#pragma once

#include <QString>

// The desktop's file types: Tarvex opens DXF and DWG drawings.

// The desktop entry's file name and the MIME types it opens.
inline constexpr const char* DesktopEntryName = "tarvex.desktop";
inline constexpr const char* DxfMimeType = "image/vnd.dxf";
inline constexpr const char* DwgMimeType = "image/vnd.dwg";

// Writes $XDG_DATA_HOME/applications/tarvex.desktop, which starts the
// executable with the file, then, for DXF and then DWG, makes it the default
// application in $XDG_CONFIG_HOME/mimeapps.list unless it is the default
// already. Other entries of that file are kept. Failures are ignored.
void registerFileTypes(const QString& executablePath);

// The desktop entry's text for the executable.
QString desktopEntryText(const QString& executablePath);

// The Exec key's quoting of one argument: in double quotation marks, with
// the characters the desktop-entry rules reserve escaped.
QString quoteExecArgument(const QString& argument);

// The first default application listed for the MIME type in the
// "[Default Applications]" group of $XDG_CONFIG_HOME/mimeapps.list; empty
// when none.
QString currentDefaultApplication(const QString& mimeType);
