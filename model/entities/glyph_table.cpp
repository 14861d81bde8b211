#include "glyph_table.h"

#include "glyph_fill.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

constexpr double kCellHeight = 1000.0;

GlyphPoint midpoint(const GlyphPoint& a, const GlyphPoint& b)
{
    return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
}

// Quadratic B-spline q0..q(n-1) starting at p: each piece ends at the midpoint
// of two control points, the last at q(n-1). Three points per piece, with the
// weights in single precision as the text layout was tuned on.
void appendQuadraticSpline(GlyphContour& out, GlyphPoint& p, const std::vector<GlyphPoint>& q)
{
    const std::size_t n = q.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const GlyphPoint& c = q[i];
        const GlyphPoint e = (i + 2 == n) ? q[n - 1] : midpoint(q[i], q[i + 1]);
        for (int j = 1; j <= 3; ++j) {
            const float t = static_cast<float>(j) / 3.0f;
            const float w0 = (1.0f - t) * (1.0f - t);
            const float w1 = 2.0f * t * (1.0f - t);
            const float w2 = t * t;
            out.push_back({static_cast<double>(w0) * p.x + static_cast<double>(w1) * c.x + static_cast<double>(w2) * e.x,
                           static_cast<double>(w0) * p.y + static_cast<double>(w1) * c.y + static_cast<double>(w2) * e.y});
        }
        p = e;
    }
}

struct FontFile {
    std::string path;
    int index = 0;
};

// The file fontconfig chooses for a family name ("Arial" is aliased to a
// metric-compatible face). Empty path when nothing matches.
FontFile matchFontFile(const char* family)
{
    FontFile found;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return found;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return found;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        found.path = reinterpret_cast<const char*>(file);
        int index = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
            found.index = index;
    }
    FcPatternDestroy(match);
    return found;
}

// Height 1000 is a cell height, not an em height: win ascent + win descent
// span 1000 units, and the em is rounded to whole units before scaling, so
// Liberation Sans (2048 per em, cell 2288) scales by 895 / 2048.
double fontScale(FT_Face face)
{
    double cell = 0.0;
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)))
        cell = static_cast<double>(os2->usWinAscent) + static_cast<double>(os2->usWinDescent);
    if (cell <= 0.0)
        cell = static_cast<double>(face->ascender) - static_cast<double>(face->descender);
    if (cell <= 0.0)
        cell = face->units_per_EM;
    const double em = std::round(face->units_per_EM * kCellHeight / cell);
    return em / face->units_per_EM;
}

OutlinePoint::Kind pointKind(char tag)
{
    switch (FT_CURVE_TAG(tag)) {
    case FT_CURVE_TAG_ON:
        return OutlinePoint::OnCurve;
    case FT_CURVE_TAG_CONIC:
        return OutlinePoint::Quadratic;
    default:
        return OutlinePoint::Cubic;
    }
}

// Fills the outline and metrics of one code. On failure the record is left
// untouched, so it keeps the metrics of the code before it.
bool loadGlyph(FT_Face face, unsigned code, double scale, GlyphOutline& record)
{
    // A code the font lacks maps to glyph 0, the font's default glyph.
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    const FT_Outline& outline = slot->outline;

    std::vector<OutlinePoint> points;
    int first = 0;
    for (int c = 0; c < outline.n_contours; ++c) {
        const int last = outline.contours[c];
        points.clear();
        for (int i = first; i <= last; ++i) {
            const FT_Vector& v = outline.points[i];
            points.push_back({{static_cast<double>(v.x) * scale, static_cast<double>(v.y) * scale},
                              pointKind(outline.tags[i])});
        }
        GlyphContour contour = flattenContour(points);
        if (!contour.empty())
            record.contours.push_back(std::move(contour));
        first = last + 1;
    }

    // Whole units, as the system's glyph metrics are integers.
    FT_BBox box;
    FT_Outline_Get_CBox(&outline, &box);
    const double left = std::floor(static_cast<double>(box.xMin) * scale);
    const double right = std::ceil(static_cast<double>(box.xMax) * scale);
    const double bottom = std::floor(static_cast<double>(box.yMin) * scale);
    const double top = std::ceil(static_cast<double>(box.yMax) * scale);
    record.blackBoxWidth = right - left;
    record.blackBoxHeight = top - bottom;
    record.advanceX = std::round(static_cast<double>(slot->metrics.horiAdvance) * scale);
    record.advanceY = 0.0;
    record.originX = left;
    record.originY = 0.0;
    record.spare = 0.0;
    return true;
}

struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// A font file that holds the character, as fontconfig orders the installed
// fonts for the family; empty path when none does.
FontFile fontFileWithCharacter(const char* family, unsigned code)
{
    FontFile found;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    if (!pattern || !wanted) {
        if (pattern)
            FcPatternDestroy(pattern);
        if (wanted)
            FcCharSetDestroy(wanted);
        return found;
    }
    FcCharSetAddChar(wanted, code);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    FcCharSetDestroy(wanted);
    if (!fonts)
        return found;
    for (int i = 0; i < fonts->nfont && found.path.empty(); ++i) {
        FcCharSet* has = nullptr;
        FcChar8* file = nullptr;
        if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch || !has ||
            !FcCharSetHasChar(has, code))
            continue;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file)
            continue;
        found.path = reinterpret_cast<const char*>(file);
        int index = 0;
        if (FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index) == FcResultMatch)
            found.index = index;
    }
    FcFontSetDestroy(fonts);
    return found;
}

// What a character no installed font has is drawn as: a hollow box on the
// baseline, as tall as a capital, so that it is seen and never misread.
GlyphOutline missingGlyphBox(double capHeight)
{
    const double top = capHeight > 0.0 ? capHeight : 700.0;
    const double width = 0.6 * top;
    const double inset = 0.08 * top;
    const double left = 0.1 * top;
    GlyphOutline box;
    box.contours.push_back(
        {{left, 0.0}, {left + width, 0.0}, {left + width, top}, {left, top}, {left, 0.0}});
    box.contours.push_back({{left + inset, inset},
                            {left + inset, top - inset},
                            {left + width - inset, top - inset},
                            {left + width - inset, inset},
                            {left + inset, inset}});
    box.blackBoxWidth = width;
    box.blackBoxHeight = top;
    box.advanceX = std::round(width + 2.0 * left);
    box.originX = left;
    return box;
}

} // namespace

class GlyphFallbacks {
public:
    GlyphFallbacks(FontFile font, double capHeight) : font_(std::move(font)), capHeight_(capHeight)
    {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) == 0)
            library_.reset(library);
    }

    const GlyphOutline& glyph(unsigned code)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto known = glyphs_.find(code);
        if (known != glyphs_.end())
            return known->second;
        GlyphOutline outline;
        if (!outlineFrom(font_, code, outline)) {
            const FontFile other = fontFileWithCharacter("Arial", code);
            if (other.path.empty() || !outlineFrom(other, code, outline))
                outline = missingGlyphBox(capHeight_);
        }
        outline.fill = triangulateGlyph(outline.contours);
        return glyphs_.emplace(code, std::move(outline)).first->second;
    }

private:
    // The character's outline from a font file when the file maps it.
    bool outlineFrom(const FontFile& file, unsigned code, GlyphOutline& outline)
    {
        FT_Face face = faceOf(file);
        if (!face || FT_Get_Char_Index(face, code) == 0)
            return false;
        return loadGlyph(face, code, fontScale(face), outline);
    }

    FT_Face faceOf(const FontFile& file)
    {
        if (!library_ || file.path.empty())
            return nullptr;
        const auto key = std::make_pair(file.path, file.index);
        const auto open = faces_.find(key);
        if (open != faces_.end())
            return open->second.get();
        FT_Face face = nullptr;
        if (FT_New_Face(library_.get(), file.path.c_str(), file.index, &face) != 0)
            face = nullptr;
        if (face && (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)) {
            FT_Done_Face(face);
            face = nullptr;
        }
        // Faces close before the library: members are destroyed in reverse.
        faces_[key].reset(face);
        return face;
    }

    std::mutex mutex_;
    FontFile font_;
    double capHeight_;
    std::unique_ptr<FT_LibraryRec_, LibraryCloser> library_;
    std::map<std::pair<std::string, int>, std::unique_ptr<FT_FaceRec_, FaceCloser>> faces_;
    // Node-based: a record handed out stays where it is.
    std::unordered_map<unsigned, GlyphOutline> glyphs_;
};

GlyphContour flattenContour(const std::vector<OutlinePoint>& points)
{
    GlyphContour out;
    const std::size_t n = points.size();
    if (n < 2)
        return out;

    // Start on an on-curve point; a contour of control points only starts
    // at the implied point between its last and first.
    std::vector<OutlinePoint> ordered;
    ordered.reserve(n + 1);
    std::size_t start = 0;
    while (start < n && points[start].kind != OutlinePoint::OnCurve)
        ++start;
    if (start == n) {
        ordered.push_back({midpoint(points[n - 1].p, points[0].p), OutlinePoint::OnCurve});
        ordered.insert(ordered.end(), points.begin(), points.end());
    } else {
        ordered.insert(ordered.end(), points.begin() + static_cast<std::ptrdiff_t>(start), points.end());
        ordered.insert(ordered.end(), points.begin(), points.begin() + static_cast<std::ptrdiff_t>(start));
    }

    const GlyphPoint s0 = ordered[0].p;
    GlyphPoint p = s0;
    out.push_back(s0);
    std::vector<GlyphPoint> spline;
    std::size_t i = 1;
    const std::size_t count = ordered.size();
    while (i < count) {
        const OutlinePoint::Kind kind = ordered[i].kind;
        if (kind == OutlinePoint::OnCurve) {
            p = ordered[i++].p;
            out.push_back(p);
            continue;
        }
        // A run of control points ends at the next on-curve point, or at the
        // start point when the contour runs out.
        spline.clear();
        while (i < count && ordered[i].kind == kind)
            spline.push_back(ordered[i++].p);
        if (i < count && ordered[i].kind == OutlinePoint::OnCurve)
            spline.push_back(ordered[i++].p);
        else
            spline.push_back(s0);
        if (kind == OutlinePoint::Quadratic)
            appendQuadraticSpline(out, p, spline);
        // Cubic pieces add nothing: the outlines are meant to be TrueType.
    }
    out.push_back(s0);
    return out;
}

GlyphTable buildGlyphTable(const std::string& fontPath, int faceIndex)
{
    GlyphTable table;
    if (fontPath.empty())
        return table;
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0)
        return table;
    const std::unique_ptr<FT_LibraryRec_, LibraryCloser> library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), fontPath.c_str(), faceIndex, &rawFace) != 0)
        return table;
    const std::unique_ptr<FT_FaceRec_, FaceCloser> face(rawFace);
    if (!FT_IS_SCALABLE(face.get()) || face->units_per_EM == 0)
        return table;

    const double scale = fontScale(face.get());
    GlyphOutline work;
    for (unsigned code = 0; code < kGlyphCount; ++code) {
        work.contours.clear();
        loadGlyph(face.get(), code, scale, work);
        work.fill = triangulateGlyph(work.contours);
        table.glyphs[code] = work;
    }
    table.fontFound = true;
    table.fallbacks = std::make_shared<GlyphFallbacks>(FontFile{fontPath, faceIndex}, table.glyphs['A'].blackBoxHeight);
    return table;
}

const GlyphTable& glyphTable()
{
    static const GlyphTable table = [] {
        const FontFile file = matchFontFile("Arial");
        return buildGlyphTable(file.path, file.index);
    }();
    return table;
}

const GlyphOutline& glyphFor(const GlyphTable& table, unsigned code)
{
    if (code < table.glyphs.size())
        return table.glyphs[code];
    if (table.fallbacks)
        return table.fallbacks->glyph(code);
    if (table.glyphs.size() > '?')
        return table.glyphs['?'];
    static const GlyphOutline empty;
    return empty;
}
