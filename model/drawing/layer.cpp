/*
 * Builds new layers and keeps a layer's lineweight and pixel width in step, since both setters
 * derive the width from the lineweight.
 */
#include "layer.h"

#include <utility>

namespace {
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kWhiteIndex = 7;
constexpr int32_t kContinuous = 2;
} // namespace

Layer Layer::makeDefault(int32_t id, std::wstring name)
{
    Layer layer;
    layer.id = id;
    layer.name = std::move(name);
    layer.color = kWhite;
    layer.colorName = L"White";
    layer.colorIndex = kWhiteIndex;
    layer.shown = true;
    layer.lineType = kContinuous;
    setLayerLineweight(layer, -3);
    layer.flag = true;
    return layer;
}

void setLayerLineweight(Layer& layer, int32_t lineWeight)
{
    layer.lineWeight = lineWeight;
    layer.lineWidth = lineWidthOfLineweight(lineWeight);
}

void setLayerLineWidth(Layer& layer, int32_t lineWidth)
{
    // The current lineweight is passed in because several lineweights may share one pixel width.
    // The width is then derived again, not copied from the argument.
    layer.lineWeight = lineweightGivenWidth(layer.lineWeight, lineWidth);
    layer.lineWidth = lineWidthOfLineweight(layer.lineWeight);
}

int32_t getLayerLineType(int32_t layerId, const LayerMap& layers)
{
    auto it = layers.find(layerId);
    return it == layers.end() ? -1 : it->second.lineType;
}
