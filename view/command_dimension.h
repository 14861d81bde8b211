#pragma once

#include <memory>

class CMyView;
class mmDimension;

// A dimension of the kind as a dimension command starts it, not in the
// drawing: the current dimension style's id and cached values, the text
// "0.0" at (0, 0) in the style's height, zeroed definition points, and the
// drawing's current settings on it and its text (id not set).
EntityHandle<mmDimension> makeCommandDimension(CMyView& view, int kind);
