#pragma once

#include <QImage>

// GL. Reads width x height pixels from the origin of the framebuffer object
// fbo (0: the default framebuffer) as an opaque RGB image, top row first.
// A multisampled framebuffer is resolved through a single-sample copy of
// that size. The framebuffer binding is left on fbo. A null image when the
// copy or the image memory can't be had.
QImage readFramebufferImage(unsigned int fbo, int width, int height);
