/*
 * Builds the drawing's viewport and image entities from the plain values of their DXF records.
 * Both builders take the shared attributes from the caller, replace the visible ones with fixed
 * sheet values, add the corners of the frame as points and then have grips and extent worked out
 * from those points. The viewport also gets the window of the model that it shows.
 */
#include "dxf_entity_builders.h"

#include "raster_image.h"
#include "viewport.h"

// Call this after copyFrom, which would otherwise put the record's attributes back over these
// fixed values.
void setSheetAttributes(mmObject& entity)
{
    entity.layerId = 0;
    entity.color = 0xFFFFFF;
    entity.colorSetting = 7;
    entity.shown = true;
    entity.lineWeight = 1;
    entity.lineWeightSetting = -1;
}

std::shared_ptr<mmViewport> buildDxfViewport(const DxfViewportData& data, const mmObject& attributes)
{
    auto viewport = std::make_shared<mmViewport>();
    viewport->copyFrom(attributes);
    setSheetAttributes(*viewport);

    const double x0 = data.centreX - data.width * 0.5;
    const double y0 = data.centreY - data.height * 0.5;
    const double x1 = x0 + data.width;
    const double y1 = y0 + data.height;
    viewport->addPoint(mmPoint(x0, y0, 0.0));
    viewport->addPoint(mmPoint(x1, y0, 0.0));
    viewport->addPoint(mmPoint(x1, y1, 0.0));
    viewport->addPoint(mmPoint(x0, y1, 0.0));
    viewport->updateGrips();
    viewport->updateExtent();

    // A record without a view height shows the model at the sheet's scale;
    // a frame without height keeps the view as wide as the frame.
    const double viewHeight = data.viewHeight > 0.0 ? data.viewHeight : data.height;
    // The view takes the frame's proportions: a frame of 200 by 100 with a view height of 50 gets
    // a view width of 200 * 50 / 100 = 100.
    const double viewWidth = data.height > 0.0 ? data.width * viewHeight / data.height : data.width;
    const double vx0 = data.viewCentreX - viewWidth * 0.5;
    const double vy0 = data.viewCentreY - viewHeight * 0.5;
    viewport->viewWindow = DrawingRect{vx0, vy0, vx0 + viewWidth, vy0 + viewHeight};
    return viewport;
}

std::shared_ptr<mmObject> buildDxfImage(const DxfImageData& data, const mmObject& attributes)
{
    auto image = std::make_shared<GLTexture>();
    image->copyFrom(attributes);
    setSheetAttributes(*image);
    image->originX = data.x;
    image->originY = data.y;
    image->width = data.width;
    image->height = data.height;
    image->pixelSizeX = data.pixelSizeX;
    image->pixelSizeY = data.pixelSizeY;
    image->defHandle = static_cast<int>(data.defHandle);

    // Width and height count pixels, so they are scaled to drawing units: 400 pixels of 0.5 from x
    // = 10 end at 210.
    const double right = data.x + data.width * data.pixelSizeX;
    const double top = data.y + data.height * data.pixelSizeY;
    image->addPoint(mmPoint(data.x, data.y, 0.0));
    image->addPoint(mmPoint(right, data.y, 0.0));
    image->addPoint(mmPoint(right, top, 0.0));
    image->addPoint(mmPoint(data.x, top, 0.0));
    // The first corner is repeated to close the outline; the viewport's frame does without a fifth
    // point.
    image->addPoint(mmPoint(data.x, data.y, 0.0));
    image->updateGrips();
    image->updateExtent();
    return image;
}
