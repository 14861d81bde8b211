#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CMyView;

// The edits of a selection that may leave something where it is.
enum class LeftOutEdit { Move, Rotate, Scale, Mirror, Array, Clipboard };

// What an edit of the selection leaves where it is, named for the user after
// the edit: the viewports among the listed ids when the edit makes copies
// (a copied viewport would show the same view twice), turns or scales them
// (a frame stays upright and keeps its size); and the carried records (not
// drawn) whose kind the edit cannot act on. Empty when nothing was left out.
std::wstring leftOutWarning(CMyView& view, const std::vector<int32_t>& ids, LeftOutEdit edit);
