/*
 * Holds what all proxies share: the copied entity data and the closing that ends a proxy's life. A
 * derived close() passes its write-back to closeCommon, which runs it on the UI thread if the
 * proxy is open for write and then deletes the proxy. A copy keeps openMode and objectId, so
 * closing a copy of a write proxy writes to the same entity.
 */
#include "tarvex_db.h"

#include "entity_types.h"
#include "proxy_context.h"
#include "proxy_write_back.h"

#include <cstring>

// A fresh proxy is tied to no entity and takes colour and line weight from its layer, through 256
// and -1.
TvDbObject::TvDbObject()
    : openMode(0), objectId(-1), erased(false), layerName{}, color(256), lineWeight(-1), type(0), extMinX(0.0),
      extMinY(0.0), extMaxX(0.0), extMaxY(0.0)
{
}

TvDbObject::TvDbObject(const TvDbObject& other)
    : openMode(other.openMode), objectId(other.objectId), erased(other.erased), points(other.points),
      extraPoints(other.extraPoints), color(other.color), lineWeight(other.lineWeight), type(other.type),
      extMinX(other.extMinX), extMinY(other.extMinY), extMaxX(other.extMaxX), extMaxY(other.extMaxY),
      extData(other.extData)
{
    std::memcpy(layerName, other.layerName, sizeof layerName);
}

TvDbObject& TvDbObject::operator=(const TvDbObject& other)
{
    if (this == &other)
        return *this;
    openMode = other.openMode;
    objectId = other.objectId;
    erased = other.erased;
    points = other.points;
    extraPoints = other.extraPoints;
    std::memcpy(layerName, other.layerName, sizeof layerName);
    color = other.color;
    lineWeight = other.lineWeight;
    type = other.type;
    extMinX = other.extMinX;
    extMinY = other.extMinY;
    extMaxX = other.extMaxX;
    extMaxY = other.extMaxY;
    extData = other.extData;
    return *this;
}

TvDbObject::~TvDbObject() = default;

void TvDbObject::copyFrom(const TvDbObject* other)
{
    if (other == nullptr)
        return;
    openMode = other->openMode;
    type = other->type;
    color = other->color;
    if (other != this)
        std::memcpy(layerName, other->layerName, sizeof layerName);
    lineWeight = other->lineWeight;
    objectId = other->objectId;
    erased = other->erased;
    if (other != this) {
        points = other->points;
        extraPoints = other->extraPoints;
        extMinX = other->extMinX;
        extMinY = other->extMinY;
        extMaxX = other->extMaxX;
        extMaxY = other->extMaxY;
        extData = other->extData;
    }
}

void TvDbObject::close()
{
    closeCommon(nullptr);
}

void TvDbObject::closeCommon(void (*writeOwn)(TvDbObject& proxy))
{
    if (openMode == 1) {
        runOnUiThread([this, writeOwn] {
            // Undo first, while the entity is still as it was; writeBackCommon last, because it
            // clears the write mark.
            recordWriteBackUndo(*this);
            if (writeOwn != nullptr)
                writeOwn(*this);
            writeBackCommon(*this);
        });
    }
    // Runs for read proxies as well, and even when the UI thread work was dropped.
    delete this;
}

void TvDbObject::addPoint(mmPoint point)
{
    // A 2D polyline lies flat: (1, 2, 5) is stored as (1, 2, 0).
    if (type == EntityTypePolyline)
        point = mmPoint(point.x, point.y, 0.0);
    points.add(point);
}

TvDbRect TvDbObject::getExtent(double dx, double dy)
{
    // dx and dy are subtracted: a minimum of 100 with dx 40 gives 60.
    return TvDbRect(extMinX - dx, extMinY - dy, extMaxX - dx, extMaxY - dy);
}
