#pragma once

#include <QString>

#include <string>

class QWidget;

// The help page shipped beside the program: one HTML page made from the
// command table (commands, aliases, first prompts and their options), the
// ribbon's buttons with their descriptions, and the keys.
std::string helpPageHtml();

// Where the page is: Help/index.html beside the executable.
QString helpPagePath();

// Shows the page in the program's own help window (one at a time).
void openHelpPage();
