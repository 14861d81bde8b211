#include "glyph_fill.h"

#include <GL/glu.h>

#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

struct Triangulation {
    const std::vector<GLdouble>* coords = nullptr; // x, y, z per numbered point
    std::vector<std::uint16_t> triangles;
    bool usable = true;
};

// A point's number travels as the tessellator's vertex data, one above it
// so that no number reads as null.
void* dataOf(std::size_t number)
{
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(number) + 1);
}

std::size_t numberOf(const void* data)
{
    return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(data)) - 1;
}

void onVertex(void* data, void* user)
{
    static_cast<Triangulation*>(user)->triangles.push_back(static_cast<std::uint16_t>(numberOf(data)));
}

// Registered only so that the tessellator hands out separate triangles.
void onEdgeFlag(GLboolean, void*) {}

void onError(GLenum, void* user)
{
    static_cast<Triangulation*>(user)->usable = false;
}

// Coincident points merge into one of them; a crossing needs a new point,
// which the text does not hold.
void onCombine(GLdouble at[3], void* data[4], GLfloat weights[4], void** out, void* user)
{
    auto* t = static_cast<Triangulation*>(user);
    for (int i = 0; i < 4; ++i) {
        if (!data[i] || !(weights[i] > 0.0f))
            continue;
        const GLdouble* p = t->coords->data() + 3 * numberOf(data[i]);
        if (p[0] == at[0] && p[1] == at[1]) {
            *out = data[i];
            return;
        }
    }
    t->usable = false;
    *out = data[0];
}

using Callback = void (*)();

} // namespace

std::shared_ptr<const GlyphFill> triangulateGlyph(const std::vector<GlyphContour>& contours)
{
    std::size_t total = 0;
    for (const GlyphContour& contour : contours)
        total += contour.size();
    if (total == 0 || total > std::numeric_limits<std::uint16_t>::max())
        return nullptr;
    GLUtesselator* tess = gluNewTess();
    if (!tess)
        return nullptr;
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(onVertex));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(onEdgeFlag));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(onError));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(onCombine));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessNormal(tess, 0.0, 0.0, 1.0);

    std::vector<GLdouble> coords(3 * total, 0.0);
    Triangulation t;
    t.coords = &coords;
    gluTessBeginPolygon(tess, &t);
    std::size_t number = 0;
    for (const GlyphContour& contour : contours) {
        // The closing repeat keeps its number but adds no edge.
        const bool closed = contour.size() > 1 && contour.front() == contour.back();
        const std::size_t distinct = closed ? contour.size() - 1 : contour.size();
        gluTessBeginContour(tess);
        for (std::size_t i = 0; i < contour.size(); ++i, ++number) {
            coords[3 * number] = contour[i].x;
            coords[3 * number + 1] = contour[i].y;
            if (i < distinct)
                gluTessVertex(tess, &coords[3 * number], dataOf(number));
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    if (!t.usable || t.triangles.size() % 3 != 0)
        return nullptr;
    auto fill = std::make_shared<GlyphFill>();
    fill->triangles = std::move(t.triangles);
    fill->triangles.shrink_to_fit();
    return fill;
}
