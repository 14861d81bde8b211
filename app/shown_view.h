#pragma once

// The model view a save stores for other programs: the file's own until the
// user moves the view, then the one shown.

#include <optional>

class COpenGLView;
struct StoredModelView;

// The model view's pan and zoom, to tell a moved view from the one a drawing
// opened with.
struct ModelViewPlace {
    double zoom = 0.0;
    double panX = 0.0;
    double panY = 0.0;
    double shiftX = 0.0;
    double shiftY = 0.0;
    bool operator==(const ModelViewPlace&) const = default;
};

// The view's place now; none when it has no model entry.
std::optional<ModelViewPlace> modelViewPlace(COpenGLView& view);

// When the view is not where opened left it (or no file placed it), the
// visible model window becomes the drawing's shown view.
void noteShownView(COpenGLView& view, const std::optional<ModelViewPlace>& opened, StoredModelView& active);
