#pragma once

#include <QString>

// The folder the program loads its modules from when the main frame is
// created: ExtensionModules beside the executable unless set (tests).
QString extensionModuleFolder();
void setExtensionModuleFolder(const QString& folder);
