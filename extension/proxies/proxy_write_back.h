#pragma once

#include <cstdint>

class DrawingData;
class TvDbObject;
class TvDbRasterImage;

// The undo step of a write-back, taken before it: the entity as it is now.
// The write-back of the proxy an addition bound records none, since the
// addition's step already takes the entity away again.
void recordWriteBackUndo(const TvDbObject& proxy);
void noteAddedByModule(const DrawingData& drawing, int32_t id);

// The write-back of close(), on the UI thread, for a proxy opened for write:
// the class's own members, then the common ones. Each does nothing when no
// entity of the active space has the proxy's id.
void writeBackCommon(TvDbObject& proxy);
void writeBackPolyline(TvDbObject& proxy); // 2D and 3D
void writeBackCircle(TvDbObject& proxy);
void writeBackArc(TvDbObject& proxy);
void writeBackPointsOnly(TvDbObject& proxy);
void writeBackBlockRef(TvDbObject& proxy);
void writeBackText(TvDbObject& proxy);
void writeBackMText(TvDbObject& proxy);
void writeBackDimension(TvDbObject& proxy);
void writeBackRasterImage(TvDbObject& proxy);
// TvDbRasterImage::Load on the UI thread.
void loadRasterTiles(TvDbRasterImage& proxy, unsigned char** tiles, int tileSize, int width, int height);
