#pragma once

#include "import_skips.h"

#include <QString>

// Tells the command window what a read of a file (an open or an import) left
// out: "Not read: ...", what a save will not keep, and what is kept but not
// drawn. Returns the lines of what was lost, one a line; empty when nothing
// was.
QString echoReadNotices(const SkippedKinds& notRead, const SkippedKinds& notKeptOnSave);
