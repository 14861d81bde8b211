#pragma once

#include <string>

struct CommandContext;

// A point typed at an object-selection step of a built-in command picks the
// object there, as a click at that point does, instead of ending the
// selection with nothing in it. True when the text was such a point and the
// step waits for more (the step is given nothing); false for any other text,
// and for a one-object step whose pick found an object: the step then runs
// with the pick (text emptied, picked set).
bool takeTypedSelectionPoint(CommandContext& ctx, std::wstring& text, bool& picked);
