#include "dxf_entity_builders.h"

#include "dxf_carry_read.h"
#include "dxf_pair_check.h"
#include "pooled_entity.h"
#include "raster_image.h"
#include "viewport.h"

#include <cmath>

namespace {

// Groups the viewport's frame, window, ids, frozen layers and clip boundary
// give on a save; the rest of its AcDbViewport part is the file's.
bool writtenFromViewport(int code)
{
    switch (code) {
    case 10: case 20: case 30: case 40: case 41: case 68: case 69: case 12: case 22: case 45: case 331: case 340:
    case 100: case 102:
        return true;
    default:
        return dxfIsPointerCode(code);
    }
}

// The file's view settings of the record, as read; pairs that could not
// be written back are left out.
std::vector<CarriedPair> viewportSettings(const std::vector<CarriedPair>& pairs)
{
    std::vector<CarriedPair> settings;
    bool inside = false;
    for (const CarriedPair& pair : pairs) {
        if (pair.code == 1001 || pair.code == 0)
            break;
        if (pair.code == 100) {
            inside = pair.value == L"AcDbViewport";
            continue;
        }
        if (inside && !writtenFromViewport(pair.code) && dxfPairWritable(pair.code, pair.value))
            settings.push_back(pair);
    }
    return settings;
}

} // namespace

EntityHandle<mmViewport> buildDxfViewport(const DxfViewportData& data, const mmObject& attributes)
{
    auto viewport = makePooledEntity<mmViewport>();
    viewport->copyFrom(attributes);
    // Sheets show their viewports whatever the state of the layer they are
    // kept on.
    viewport->shown = true;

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
    const double viewWidth = data.height > 0.0 ? data.width * viewHeight / data.height : data.width;
    const double vx0 = data.viewCentreX - viewWidth * 0.5;
    const double vy0 = data.viewCentreY - viewHeight * 0.5;
    viewport->viewWindow = DrawingRect{vx0, vy0, vx0 + viewWidth, vy0 + viewHeight};
    viewport->fileView = mmViewport::FileView{data.centreX,     data.centreY,     data.width,
                                              data.height,      data.viewCentreX, data.viewCentreY,
                                              viewHeight,       viewport->extent, viewport->viewWindow};
    viewport->fileSettings = viewportSettings(data.pairs);
    return viewport;
}

EntityPtr buildDxfImage(const DxfImageData& data, const mmObject& attributes)
{
    auto image = makePooledEntity<GLTexture>();
    image->copyFrom(attributes);
    image->originX = data.x;
    image->originY = data.y;
    image->originZ = data.z;
    image->width = data.width;
    image->height = data.height;
    image->pixelSizeX = data.pixelSizeX;
    image->pixelSizeY = data.pixelSizeY;
    if (data.uY != 0.0) {
        // A turned image: its U vector gives the turn and the pixel width;
        // the V vector's length the pixel height, negative when V runs
        // clockwise from U (a mirrored image).
        image->rotation = std::atan2(data.uY, data.pixelSizeX) * 180.0 / 3.14159265358979323846;
        image->pixelSizeX = std::hypot(data.pixelSizeX, data.uY);
        const double turn = data.pixelSizeX * data.pixelSizeY - data.uY * data.vX;
        image->pixelSizeY = std::copysign(std::hypot(data.vX, data.pixelSizeY), turn);
    }
    image->defHandle = static_cast<int>(data.defHandle);
    RasterFileValues& file = image->fileValues;
    file.vectorsHeld = true;
    file.u[0] = data.pixelSizeX;
    file.u[1] = data.uY;
    file.u[2] = data.uZ;
    file.v[0] = data.vX;
    file.v[1] = data.pixelSizeY;
    file.v[2] = data.vZ;
    file.rotation = image->rotation;
    file.pixelSizeX = image->pixelSizeX;
    file.pixelSizeY = image->pixelSizeY;
    file.displayFlags = data.displayFlags;
    file.clipMode = data.clipMode;
    image->setOutlineFromGeoreference();
    return image;
}
