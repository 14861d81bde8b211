#include "linetype_text.h"

#include "arc.h"
#include "dash_split.h"
#include "entity_math.h"
#include "text.h"
#include "text_layout.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace {

// The walk's sums round a little: a text whose gap ends this share of the
// length past the end still fits.
constexpr double RoomTolerance = 1e-9;

// Laid-out texts by glyph table, string, height, colour and background: a
// linetype repeats the same few texts thousands of times.
struct TextKey {
    const GlyphTable* table;
    std::wstring text;
    double height;
    int rgb;
    float grey;
    bool operator<(const TextKey& other) const
    {
        return std::tie(table, text, height, rgb, grey) <
               std::tie(other.table, other.text, other.height, other.rgb, other.grey);
    }
};

// A text under a pixel tall shows as nothing but specks on the line.
constexpr double MinTextPixels = 1.0;

// Enough for every text of the linetypes of a few drawings in a few colours.
constexpr std::size_t MaxKeptTexts = 512;

std::map<TextKey, std::unique_ptr<mmText>>& keptTexts()
{
    static std::map<TextKey, std::unique_ptr<mmText>> texts;
    return texts;
}

mmText& keptText(const TextKey& key)
{
    auto& texts = keptTexts();
    auto found = texts.find(key);
    if (found != texts.end())
        return *found->second;
    auto text = std::make_unique<mmText>();
    text->color = key.rgb;
    text->height = key.height;
    text->setText(key.text, key.table, key.grey);
    return *texts.emplace(key, std::move(text)).first->second;
}

// How far from its insertion point a laid-out text reaches.
double textReach(const mmText& text)
{
    const DrawingRect& box = text.glyphBox;
    return std::max({std::fabs(box.minX), std::fabs(box.maxX), std::fabs(box.minY), std::fabs(box.maxY)});
}

// Narrows [t0, t1] of the segment from a along (dx, dy) to the part inside
// rect; false when none is.
bool clipToRect(const mmPoint& a, double dx, double dy, const DrawingRect& rect, double& t0, double& t1)
{
    const auto side = [&](double p, double q) {
        // p t <= q keeps the point inside this side.
        if (p == 0.0)
            return q >= 0.0;
        const double t = q / p;
        if (p < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        return t0 <= t1;
    };
    return side(-dx, a.x - rect.minX) && side(dx, rect.maxX - a.x) && side(-dy, a.y - rect.minY) &&
           side(dy, rect.maxY - a.y);
}

int packedColour(const GLfloat colour[4])
{
    const auto byte = [](GLfloat c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    return byte(colour[0]) | (byte(colour[1]) << 8) | (byte(colour[2]) << 16);
}

// A text the linetype shows: a shape has no text of its own, and an entry
// beyond the pattern is never walked.
bool drawnText(const LineTypeElement& element, std::size_t entries)
{
    return (element.flags & 2) != 0 && element.dash < entries && !element.text.empty();
}

} // namespace

double lineTypeTextHeight(const LineTypeElement& element)
{
    return element.styleHeight > 0.0 ? element.scale * element.styleHeight : element.scale;
}

LineTypeTexts::LineTypeTexts(const LineType& type, double zoom) : type_(type)
{
    // Most linetypes have no text, and a zoomed-out view shows none: they
    // cost nothing here.
    const std::size_t n = type.dashes.size();
    const auto shown = [&](const LineTypeElement& element) {
        return drawnText(element, n) && std::fabs(lineTypeTextHeight(element)) * zoom >= MinTextPixels;
    };
    if (std::none_of(type.elements.begin(), type.elements.end(), shown))
        return;
    marked_.assign(n, false);
    room_.assign(n, 0.0);
    for (const LineTypeElement& element : type.elements) {
        if (!shown(element))
            continue;
        marked_[element.dash] = true;
        any_ = true;
        const double height = std::fabs(lineTypeTextHeight(element));
        const double extent = height * (1.5 * static_cast<double>(element.text.size()) + 2.0);
        reach_ = std::max(reach_, extent + std::fabs(element.offsetX) + std::fabs(element.offsetY));
    }
    if (!any_)
        return;
    for (std::size_t i = 0; i < n; ++i) {
        double room = 0.0;
        for (std::size_t k = 1; k < n; ++k) {
            const double next = type.dashes[(i + k) % n];
            if (!(next < 0.0))
                break;
            room += -next;
        }
        room_[i] = room;
    }
}

DrawingRect LineTypeTexts::reachedRect(const ViewContext& view, double offX, double offY) const
{
    const DrawingRect seen = drawnVisibleRect(view, 1);
    return {seen.minX + offX - reach_, seen.minY + offY - reach_, seen.maxX + offX + reach_,
            seen.maxY + offY + reach_};
}

void LineTypeTexts::place(std::size_t entry, double distance, double length, const mmPoint& anchor,
                          double direction, std::vector<LineTypeTextPose>& poses) const
{
    if (entry >= marked_.size() || !marked_[entry])
        return;
    if (distance < 0.0 || distance + room_[entry] > length + RoomTolerance * std::max(1.0, length))
        return;
    const double c = std::cos(direction);
    const double s = std::sin(direction);
    for (std::size_t i = 0; i < type_.elements.size(); ++i) {
        const LineTypeElement& element = type_.elements[i];
        if (element.dash != entry || !drawnText(element, marked_.size()))
            continue;
        LineTypeTextPose pose;
        pose.at = mmPoint(anchor.x + element.offsetX * c - element.offsetY * s,
                          anchor.y + element.offsetX * s + element.offsetY * c, anchor.z);
        pose.degrees = (element.flags & 1) ? element.rotation : direction * 180.0 / Pi + element.rotation;
        pose.element = i;
        poses.push_back(pose);
    }
}

void lineTypeTextsAlongSegment(const mmPoint& a, const mmPoint& b, const LineTypeTexts& texts,
                               const LineType& type, std::vector<LineTypeTextPose>& poses, const DrawingRect* within)
{
    if (texts.empty())
        return;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double dz = b.z - a.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!(length > 0.0) || !std::isfinite(length))
        return;
    // The stretch of the segment inside the rectangle, as fractions of it:
    // a long line seen close up walks its whole pattern but places only
    // the few texts near the view.
    double t0 = 0.0;
    double t1 = 1.0;
    if (within && !clipToRect(a, dx, dy, *within, t0, t1))
        return;
    thread_local std::vector<DashEntryEnd> ends;
    ends.clear();
    dashEntryEnds(length, type.dashes, type.patternLength, texts.marked(), ends);
    const double direction = std::atan2(dy, dx);
    for (const DashEntryEnd& end : ends) {
        const double t = end.distance / length;
        if (t < t0 || t > t1)
            continue;
        const mmPoint anchor(a.x + dx * t, a.y + dy * t, a.z + dz * t);
        texts.place(end.entry, end.distance, length, anchor, direction, poses);
    }
}

void drawLineTypeTexts(const LineType& type, const std::vector<LineTypeTextPose>& poses, const ViewContext& view,
                       double offX, double offY)
{
    if (poses.empty())
        return;
    GLfloat colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    GLfloat width = 1.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    const int rgb = packedColour(colour);
    const GlyphTable& table = layoutTable(view.glyphs);
    if (keptTexts().size() > MaxKeptTexts)
        keptTexts().clear();

    // The texts are drawn about their own insertion points.
    ViewContext local = view;
    local.refX = local.refY = local.offX = local.offY = 0.0;
    const DrawingRect seen = drawnVisibleRect(view, 1);
    glLineWidth(1.0f);
    // Each element's laid-out text, found once per call: null where the
    // element draws nothing at this zoom.
    const std::size_t count = type.elements.size();
    std::vector<mmText*> texts(count, nullptr);
    std::vector<double> reaches(count, 0.0);
    std::vector<bool> looked(count, false);
    for (const LineTypeTextPose& pose : poses) {
        const std::size_t i = pose.element;
        if (i >= count)
            continue;
        if (!looked[i]) {
            looked[i] = true;
            const LineTypeElement& element = type.elements[i];
            const double height = lineTypeTextHeight(element);
            if (std::fabs(height) * view.zoom >= MinTextPixels) {
                texts[i] = &keptText({&table, element.text, height, rgb, view.greyLevel});
                reaches[i] = textReach(*texts[i]);
            }
        }
        if (!texts[i])
            continue;
        const double x = pose.at.x - offX;
        const double y = pose.at.y - offY;
        const double reach = reaches[i];
        // A damaged file's offsets or rotation place a text nowhere.
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(pose.degrees))
            continue;
        if (x + reach < seen.minX || x - reach > seen.maxX || y + reach < seen.minY || y - reach > seen.maxY)
            continue;
        glPushMatrix();
        glTranslated(x, y, pose.at.z);
        glRotated(pose.degrees, 0.0, 0.0, 1.0);
        texts[i]->draw(local, DrawModeNormal, GL_LINE_STRIP, false);
        glPopMatrix();
    }
    glColor4fv(colour);
    glLineWidth(width);
}
