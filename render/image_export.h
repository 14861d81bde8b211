#pragma once

#include <string>

class COpenGLView;

// GL. Saves what the view has just rendered into its host's framebuffer,
// width x height pixels from the bottom-left corner, as an image file of
// the MIME type, the right way up. False, with an "Error: " message box
// naming the file and no file written, when the picture can't be read back
// or the file can't be written.
bool exportViewToImage(COpenGLView& view, int width, int height, const std::wstring& path,
                       const std::wstring& mimeType);
