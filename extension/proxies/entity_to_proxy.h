#pragma once

#include <memory>

class DrawingData;
class TvDbObject;
class TvDbPointArr;
class mmObject;
class mmPointList;

// A new proxy of the entity opened with the mode; null for an entity with the
// module-graphics flag and for classes without a proxy (ellipses, raster
// images). Layer names come from the drawing's layer table.
std::unique_ptr<TvDbObject> entityToProxy(const mmObject& entity, int mode, const DrawingData& drawing);

// The first count points of a vertex list, and the other way round.
void copyVertices(TvDbPointArr& target, const mmPointList& source);
void copyVertices(mmPointList& target, const TvDbPointArr& source);

// The name of the layer with the id cut to fit layerName; empty when there is
// no such layer.
void fillLayerName(TvDbObject& proxy, int layerId, const DrawingData& drawing);
