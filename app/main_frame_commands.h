#pragma once

#include <functional>
#include <string>
#include <vector>

class CMyView;
class QWidget;

// The command words a ribbon or menu id sends through the input line, one
// line each; empty for an id handled otherwise.
const std::vector<std::wstring>& commandWords(int id);

// The page set-up a new layout runs for its view; the default is the
// application printer's set-up dialog. Returns the runner replaced.
using LayoutPageSetup = std::function<void(CMyView& view, QWidget* parent)>;
LayoutPageSetup setLayoutPageSetup(LayoutPageSetup runner);

// The hint shown after the first linetype is picked: the support folder
// beside the executable is where tarv.lin lives.
std::wstring lineTypeHintText();
