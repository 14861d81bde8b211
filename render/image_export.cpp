/*
 * Saves the view's rendered pixels as an image file, showing a message box at whichever step
 * fails. The encoder is looked up first, so an unsupported MIME type is refused before any pixels
 * are read back.
 */
#include "image_export.h"

#include "frame_services.h"
#include "framebuffer_readback.h"
#include "image_writer.h"
#include "opengl_view.h"

bool exportViewToImage(COpenGLView& view, int width, int height, const std::wstring& path,
                       const std::wstring& mimeType)
{
    std::wstring error;
    if (getEncoderClsid(mimeType) < 0) {
        frameServices().messageBox(imageFileError(path));
        return false;
    }
    const QImage image = readFramebufferImage(view.hostFramebuffer(), width, height);
    view.bindHostFramebuffer();
    if (image.isNull()) {
        frameServices().messageBox(imageFileError(path));
        return false;
    }
    if (!writeImageFile(image, path, mimeType, error)) {
        frameServices().messageBox(error);
        return false;
    }
    return true;
}
