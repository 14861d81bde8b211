/*
 * Draws a georeferenced raster image as a grid of textured quads, then its outline or its grips on
 * top. The entry point drops what is clipped out and passes the view's numbers to drawTiles, which
 * builds a matrix from the georeference, so that the tiles can be placed in pixel units. Both
 * parts need a current GL context, and the outline is drawn even when the picture is not loaded.
 */
#include "raster_image.h"

#include <GL/gl.h>

namespace {

// The offset is subtracted in double before the cast, because a float near 5,000,000 has steps of
// 0.5: 5,000,000.25 would lose its fraction, while 0.25 after subtracting 5,000,000 is exact.
void outlineStrip(const mmPointList& vertices, double offX, double offY)
{
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < vertices.count; ++i)
        glVertex3f(static_cast<float>(vertices[i].x - offX), static_cast<float>(vertices[i].y - offY),
                   static_cast<float>(vertices[i].z));
    glEnd();
}

} // namespace

void GLTexture::draw(const ViewContext& view, int mode, int, bool clip)
{
    if (mode < 0)
        return;
    if (clip && clippedOut(view.viewRect, view))
        return;
    drawTiles(mode, view.zoom, view.offX, view.offY, view.greyLevel);
}

void GLTexture::drawTiles(int mode, float zoom, double drawOffsetX, double drawOffsetY, float greyLevel)
{
    if (mode < 0)
        return;
    const bool picture = mode == DrawModeNormal || mode == DrawModeSelected;
    if (picture && loaded && textures && tileSize > 0 && tilesPerRow > 0) {
        // A context is current here, so textures whose deletion was put off can be released.
        flushDeferredTextureDeletes();
        const bool topDown = imageKind == RasterKindTopDown || imageKind == RasterKindModuleBits;
        glEnable(GL_TEXTURE_2D);
        glPushMatrix();
        glPushAttrib(GL_COLOR_BUFFER_BIT);
        // The picture turns about its bottom-left corner, as its outline does.
        glTranslated(originX - drawOffsetX, originY - drawOffsetY, originZ);
        if (rotation != 0.0)
            glRotated(rotation, 0.0, 0.0, 1.0);
        // Top-down tiles hang from the top edge: the origin moves up by the image height, along
        // the already turned axis, and s below makes the rows run downwards.
        if (topDown) {
            glTranslated(0.0, height * pixelSizeY, 0.0);
            glLogicOp(GL_XOR); // takes effect where the caller enabled colour logic
        }
        glColor3f(1.0f, 1.0f, 1.0f);
        glScaled(pixelSizeX, pixelSizeY, 1.0);
        // This follows the scaling, so it counts in pixels. With offsetLeft 10 the first quad
        // starts at x = 10 and is shifted back to 0.
        glTranslated(-offsetLeft, offsetTop, 0.0);

        // A double, so that the padding fractions below are not cut to 0 by integer division.
        const double size = tileSize;
        const int rows = tileCount / tilesPerRow;
        const double s = topDown ? -1.0 : 1.0;
        // Never index past the names the image holds.
        const int tiles = tileCount < textures->size() ? tileCount : textures->size();
        for (int i = 0; i < tiles; ++i) {
            const int c = i % tilesPerRow;
            const int r = i / tilesPerRow;
            const bool firstColumn = c == 0;
            const bool firstRow = r == 0;
            const bool lastColumn = c == tilesPerRow - 1;
            const bool lastRow = r == rows - 1;
            // Border tiles show only their image part, and texture and vertex coordinates are
            // trimmed alike to avoid stretching. With tileSize 256 and padRight 56, uEnd is
            // 0.78125 and xEnd is 200.
            const float uStart = firstColumn ? static_cast<float>(offsetLeft / size) : 0.0f;
            const float vStart = firstRow ? static_cast<float>(offsetTop / size) : 0.0f;
            const float uEnd = lastColumn ? static_cast<float>(1.0 - padRight / size) : 1.0f;
            const float vEnd = lastRow ? static_cast<float>(1.0 - padBottom / size) : 1.0f;
            const float xStart = firstColumn ? static_cast<float>(offsetLeft) : 0.0f;
            const float yStart = static_cast<float>(s * (firstRow ? offsetTop : 0));
            const float xEnd = static_cast<float>(lastColumn ? size - padRight : size);
            const float yEnd = static_cast<float>(s * (lastRow ? size - padBottom : size));

            glBindTexture(GL_TEXTURE_2D, textures->id(i));
            glPushMatrix();
            glTranslated(size * c, s * size * r, 0.0);
            glBegin(GL_QUADS);
            glTexCoord2f(uStart, vStart);
            glVertex2f(xStart, yStart);
            glTexCoord2f(uStart, vEnd);
            glVertex2f(xStart, yEnd);
            glTexCoord2f(uEnd, vEnd);
            glVertex2f(xEnd, yEnd);
            glTexCoord2f(uEnd, vStart);
            glVertex2f(xEnd, yStart);
            glEnd();
            glPopMatrix();
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        glPopAttrib();
        glPopMatrix();
        glDisable(GL_TEXTURE_2D);
    }

    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glColor3f(1.0f - greyLevel, 1.0f - greyLevel, 1.0f - greyLevel);
    glLineWidth(1.0f);
    if (mode == DrawModeNormal) {
        outlineStrip(vertices, drawOffsetX, drawOffsetY);
    } else if (mode == DrawModeSelected) {
        outlineStrip(vertices, drawOffsetX, drawOffsetY);
        glEnable(GL_LINE_STIPPLE);
        // The pattern alternates four pixels off and four on, so the second strip leaves the first
        // one's colour showing in the gaps.
        glLineStipple(4, 0xAAAA);
        glColor3f(greyLevel, greyLevel, greyLevel);
        outlineStrip(vertices, drawOffsetX, drawOffsetY);
        glDisable(GL_LINE_STIPPLE);
    } else {
        ViewContext view;
        view.zoom = zoom;
        view.offX = drawOffsetX;
        view.offY = drawOffsetY;
        drawGrips(view);
    }
    glPopAttrib();
}
