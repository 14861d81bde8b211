#pragma once

#include <memory>
#include <string>

class CMyView;
class GLTexture;

// A raster image read from a file for the view's space: stamped with the
// drawing's current settings and the space's next id (not advanced), the
// picture loaded into its textures through the drawing's image definitions,
// which then hold the file. georeferenced tells whether a world file placed
// it (origin and pixel sizes from there). Null, with the reason in the
// view's rasterFailure, when the view has no frame or
// drawing, or the file could not be read: nothing is added anywhere.
EntityHandle<GLTexture> loadRasterImage(CMyView& view, const std::wstring& path, bool& georeferenced);

// What the user is told when an image file cannot be read, with the reason
// the reader gave (the view's rasterFailure) when it gave one.
std::wstring rasterReadFailedMessage(const std::wstring& path, const std::wstring& reason);

