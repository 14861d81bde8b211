#include "dwg_decode_objects.h"

namespace {

DwgMaterialColor readColor(DwgBitReader& d)
{
    DwgMaterialColor color;
    color.method = d.readRC();
    color.factor = d.readBD();
    if (color.method == 1)
        color.value = d.readBL();
    return color;
}

// A map's source follows its transform, and an image file's name its
// source.
DwgMaterialMap readMap(DwgBitReader& d)
{
    DwgMaterialMap map;
    map.blend = d.readBD();
    map.projection = d.readRC();
    map.tiling = d.readRC();
    map.autoTransform = d.readRC();
    for (double& value : map.transform)
        value = d.readBD();
    map.source = d.readRC();
    if (map.source == 1)
        map.fileName = d.readTV();
    return map;
}

} // namespace

// The gloss, opacity and refraction index stand before the maps they go
// with, not beside their colours as in a DXF file.
bool decodeDwgMaterial(DwgObjectStreams& streams, DwgMaterial& material)
{
    DwgBitReader& d = streams.data;
    material.name = d.readTV();
    material.description = d.readTV();
    material.ambient = readColor(d);
    material.diffuse = readColor(d);
    material.diffuseMap = readMap(d);
    material.specular = readColor(d);
    material.specularMap = readMap(d);
    material.gloss = d.readBD();
    material.reflectionMap = readMap(d);
    material.opacity = d.readBD();
    material.opacityMap = readMap(d);
    material.bumpMap = readMap(d);
    material.refractionIndex = d.readBD();
    material.refractionMap = readMap(d);
    return d.ok() && d.bitsLeft() < 8;
}
