#pragma once

#include "pattern_previews.h"

#include <QString>

class QObject;

// The program's pattern previews; the hatch dialogs read their patterns and
// pictures here.
PatternPreviewBuilder& patternPreviews();

// Starts the pattern reader on the support folder and timer 1021, which
// prepares and renders the previews (a timer of owner's). Without GL windows
// (the offscreen platform) nothing can render them, so only the reader runs.
void startPatternPreviews(QObject& owner, const QString& supportFolder);
