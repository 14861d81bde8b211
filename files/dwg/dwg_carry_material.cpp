/*
 * Turns a decoded material into the DXF pairs of a MATERIAL object. dwgCarriedMaterial appends to
 * one record through a single writer, so the order of its calls is the order of the pairs.
 * writeColor and writeMap serve several channels, each call passing its own group codes.
 */
#include "dwg_carry_dictionaries.h"
#include "dwg_carry_objects.h"
#include "dwg_carry_styles.h"
#include "dwg_pair_writer.h"

namespace {

// Method, factor and value, each left out where it is the default.
void writeColor(DwgPairWriter& p, int methodCode, int factorCode, int valueCode, const DwgMaterialColor& color)
{
    if (color.method != 0)
        p.integer(methodCode, color.method);
    if (color.factor != 1.0)
        p.real(factorCode, color.factor);
    // Method 0 with factor 0.5 gives the factor pair alone, without a value.
    if (color.method == 1)
        p.integer(valueCode, color.value);
}

bool identity(const double (&m)[16])
{
    // The diagonal of the 4x4 matrix lies at 0, 5, 10 and 15. The comparison is exact, so a matrix
    // off by rounding is written.
    for (int i = 0; i < 16; ++i)
        if (m[i] != (i % 5 == 0 ? 1.0 : 0.0))
            return false;
    return true;
}

// The codes of one map's values.
struct MapCodes {
    int blend, source, fileName, projection, tiling, autoTransform, transform;
};

// Blend factor, source and file, the mapper's projection, tiling and
// automatic transform, and transform; the source always.
void writeMap(DwgPairWriter& p, const MapCodes& c, const DwgMaterialMap& map)
{
    if (map.blend != 1.0)
        p.real(c.blend, map.blend);
    p.integer(c.source, map.source);
    if (!map.fileName.empty())
        p.text(c.fileName, map.fileName);
    if (map.projection != 1)
        p.integer(c.projection, map.projection);
    if (map.tiling != 1)
        p.integer(c.tiling, map.tiling);
    if (map.autoTransform != 1)
        p.integer(c.autoTransform, map.autoTransform);
    // One differing element writes all 16 values under the same code; only their order tells them
    // apart.
    if (!identity(map.transform))
        for (const double value : map.transform)
            p.real(c.transform, value);
}

} // namespace

CarriedObject dwgCarriedMaterial(const DwgDrawing& dwg, const DwgObject& object, const DwgMaterial& m)
{
    CarriedObject record = dwgCarriedObjectStart(object, L"MATERIAL");
    DwgPairWriter p(record.pairs);
    p.text(100, L"AcDbMaterial");
    p.text(1, m.name);
    if (!m.description.empty())
        p.text(2, m.description);
    writeColor(p, 70, 40, 90, m.ambient);
    writeColor(p, 71, 41, 91, m.diffuse);
    // The codes fill MapCodes in declaration order: 42 blend, 72 source, 3 file name, 43
    // transform. All are int, so swapped codes still compile.
    writeMap(p, {42, 72, 3, 73, 74, 75, 43}, m.diffuseMap);
    if (m.gloss != 0.5)
        p.real(44, m.gloss);
    writeColor(p, 76, 45, 92, m.specular);
    writeMap(p, {46, 77, 4, 78, 79, 170, 47}, m.specularMap);
    writeMap(p, {48, 171, 6, 172, 173, 174, 49}, m.reflectionMap);
    if (m.opacity != 1.0)
        p.real(140, m.opacity);
    writeMap(p, {141, 175, 7, 176, 177, 178, 142}, m.opacityMap);
    writeMap(p, {143, 179, 8, 270, 271, 272, 144}, m.bumpMap);
    if (m.refractionIndex != 1.0)
        p.real(145, m.refractionIndex);
    writeMap(p, {146, 273, 9, 274, 275, 276, 147}, m.refractionMap);
    // Extended data ends a DXF object, so it follows every material pair.
    const std::vector<CarriedPair> data = dwgExtendedDataPairs(dwg, object.extendedData);
    record.pairs.insert(record.pairs.end(), data.begin(), data.end());
    return record;
}
