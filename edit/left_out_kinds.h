#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CMyView;

// What an edit of the selection leaves where it is, named for the user after
// the edit: the viewports among the listed ids when the edit makes copies
// (a copied viewport would show the same view twice). Empty when nothing was
// left out.
std::wstring leftOutWarning(CMyView& view, const std::vector<int32_t>& ids, bool copies);
