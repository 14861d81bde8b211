/*
 * Turns a coded string into placed glyph points, underline, overline and bar segments, and line
 * advances. A walk reads the string item by item, keeps a pen for the current line and hands what
 * it places to a sink, which chooses between points, boxes or advances alone and may end the walk.
 * One sink stores outlines and measures them, others keep only advances, and the segment tests
 * look for a hit. Aligned lines take two walks, since a line's start depends on its whole advance;
 * both must see the same string and layout, or advances and lines no longer match.
 */
#include "text_layout.h"

#include "box_widen.h"
#include "distance.h"
#include "outline_pick.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {

// The black-box height of this glyph is the unit for text heights, run positions and stack
// baselines.
constexpr unsigned CapitalA = 65;

// wchar_t is signed here: a negative value is a code far beyond the table.
unsigned codeOf(wchar_t c)
{
    // The conversion wraps modulo 2^32, so -1 becomes 4294967295 instead of a negative index.
    return static_cast<std::uint32_t>(c);
}

// Keeps two kinds of result from one walk: float outlines for drawing, which stop growing at
// MaxOutlinedGlyphs, and double-precision measures, which go on to the end of the text. It relies
// on the walk's order of calls: wantsGlyph, then wantsBoxOnly, then beginContour before the points
// of each contour.
class OutlineCollector : public GlyphSink {
public:
    OutlineCollector(double boxOffsetX, double boxOffsetY, double cosA, double sinA)
        : offsetX_(boxOffsetX), offsetY_(boxOffsetY), cosA_(cosA), sinA_(sinA)
    {
        // The box starts inverted, so the first measured point replaces all four bounds through
        // plain min and max.
        result.measuredBox = {EmptyBoxBound, EmptyBoxBound, -EmptyBoxBound, -EmptyBoxBound};
    }

    bool wantsBoxOnly() const override { return !storing_; }

    // A glyph beyond the outlined ones: measured, but like its outline its
    // line's bar is not drawn.
    void glyphBox(const double* box, double lineX, double lineY) override
    {
        // Two opposite corners are enough, because measure widens x and y independently.
        measure(box[0], box[1], lineX, lineY);
        measure(box[2], box[3], lineX, lineY);
    }

    bool wantsGlyph(const GlyphOutline& glyph) override
    {
        TextOutlines& o = result.outlines;
        // Decided anew before each glyph and read by wantsBoxOnly right after. Glyphs without
        // contours, such as a space, add no record and so do not count towards the limit.
        storing_ = o.glyphs.size() < MaxOutlinedGlyphs;
        // firstPoint is taken before the glyph's own points arrive, and halved because points
        // holds x, y pairs: with 24 floats stored, the glyph starts at point 12.
        if (storing_ && !glyph.contours.empty())
            o.glyphs.push_back({glyph.fill, static_cast<std::uint32_t>(o.points.size() / 2),
                                static_cast<std::uint32_t>(glyph.contours.size())});
        // True even past the limit: a refused glyph would be missing from measuredBox.
        return true;
    }

    void beginContour() override
    {
        if (storing_)
            result.outlines.contourSizes.push_back(0);
    }

    bool point(double x, double y, double lineX, double lineY) override
    {
        // Measuring uses the double values, ahead of the narrowing to float below.
        measure(x, y, lineX, lineY);
        widenBar(x, y);
        if (!storing_)
            return true;
        const float fx = static_cast<float>(x);
        const float fy = static_cast<float>(y);
        TextOutlines& o = result.outlines;
        // Must come before the push_backs: the empty test is what marks the first point, which
        // starts the box instead of widening its zeros.
        widenBox(o.box, fx, fy, o.points.empty());
        o.points.push_back(fx);
        o.points.push_back(fy);
        // Counts into the entry that beginContour pushed; without that call there would be no last
        // element to raise.
        ++o.contourSizes.back();
        return true;
    }

    // Runs and bars are stored and measured whether or not glyphs are still being stored, but they
    // do not widen the line's bar, which covers glyph points alone.
    bool segment(double x0, double y0, double x1, double y1, double lineX, double lineY) override
    {
        result.outlines.lines.insert(result.outlines.lines.end(), {static_cast<float>(x0), static_cast<float>(y0),
                                                                   static_cast<float>(x1), static_cast<float>(y1)});
        measure(x0, y0, lineX, lineY);
        measure(x1, y1, lineX, lineY);
        return true;
    }

    void lineEnd(double advance) override
    {
        result.advance = advance;
        // The first line is taken as it is, so a negative advance is not hidden by the initial 0.
        result.widest = lines_ == 0 ? advance : std::max(result.widest, advance);
        // The post-increment gives the index of the line just ended, which is the number of breaks
        // so far: after the third line it is 2.
        result.lineBreaks = lines_++;
        // A line without stored points, such as one of spaces only, adds no bar, so bars cannot be
        // matched to lines by index.
        if (!barOpen_)
            return;
        barOpen_ = false;
        // The corners go round the box, (minU, minV), (maxU, minV), (maxU, maxV), (minU, maxV),
        // and are turned forward by the text's rotation: eight floats per bar.
        for (const auto& [u, v] : {std::pair{bar_[0], bar_[1]}, std::pair{bar_[2], bar_[1]},
                                   std::pair{bar_[2], bar_[3]}, std::pair{bar_[0], bar_[3]}}) {
            result.outlines.lineBars.push_back(static_cast<float>(cosA_ * u - sinA_ * v));
            result.outlines.lineBars.push_back(static_cast<float>(sinA_ * u + cosA_ * v));
        }
    }

    LaidOutText result;

private:
    // The line's box in the text's own frame: the points turned back.
    void widenBar(double x, double y) { widenBarInFrame(cosA_ * x + sinA_ * y, -sinA_ * x + cosA_ * y); }

    void widenBarInFrame(double u, double v)
    {
        // bar_ is not cleared between lines; the closed flag makes the next line's first point
        // start it afresh.
        widenBox(bar_, u, v, !barOpen_);
        barOpen_ = true;
    }

    // Takes the line's displacement off first, so lines are measured as if they lay on top of the
    // first one. With lineY = -4, a point at y = -3 counts as y = 1 plus the offset.
    void measure(double x, double y, double lineX, double lineY)
    {
        DrawingRect& m = result.measuredBox;
        const double mx = x - lineX + offsetX_;
        const double my = y - lineY + offsetY_;
        m.minX = std::min(m.minX, mx);
        m.minY = std::min(m.minY, my);
        m.maxX = std::max(m.maxX, mx);
        m.maxY = std::max(m.maxY, my);
    }

    double offsetX_;
    double offsetY_;
    double cosA_;
    double sinA_;
    bool storing_ = true;
    int lines_ = 0;
    bool barOpen_ = false;
    double bar_[4] = {0.0, 0.0, 0.0, 0.0}; // minU, minV, maxU, maxV
};

} // namespace

const GlyphOutline& glyphOf(const GlyphTable& table, wchar_t c)
{
    return glyphFor(table, codeOf(c));
}

double textScale(const GlyphTable& table, double height)
{
    const double unit = glyphFor(table, CapitalA).blackBoxHeight;
    // With an "A" of 20 font units, a height of 5 gives 0.25 drawing units per font unit.
    return unit > 0.0 ? height / unit : 0.0;
}

// Scales the origin as textScale would: height 5, an "A" of 20 units and originX 2 give 0.5. As
// the layout's firstX and firstY, place subtracts these from each point.
void firstGlyphOffsets(const GlyphTable& table, wchar_t c, double height, double& offsetX, double& offsetY)
{
    const GlyphOutline& g = glyphOf(table, c);
    const double unit = glyphFor(table, CapitalA).blackBoxHeight;
    offsetX = unit > 0.0 ? height * g.originX / unit : 0.0;
    offsetY = unit > 0.0 ? height * g.originY / unit : 0.0;
}

namespace {

// One walk over a string's shown items: places glyphs, runs and stacks and
// hands them to the sink.
class GlyphWalk {
public:
    // The walk keeps references to the table, layout and sink and the pointer to the advances, so
    // all of them must outlive it. Without advances each line's indent is 0.
    GlyphWalk(const GlyphTable& table, const TextLayout& layout, GlyphSink& sink,
              const std::vector<double>* lineAdvances = nullptr)
        : table_(table), layout_(layout), sink_(sink), contours_(sink.wantsContours()),
          capHeight_(layout.scale * glyphFor(table, CapitalA).blackBoxHeight), lineAdvances_(lineAdvances)
    {
        indent_ = indentOf(0);
    }

    void run(const std::wstring& text)
    {
        TextCodeReader reader(text, layout_.codes);
        ShownItem item;
        while (going_ && reader.next(item)) {
            // On a wrap the space never reaches step, so it moves no pen and switches no run;
            // lineBreak carries the runs over as they stood before it.
            if (wrapsAt(item, reader))
                lineBreak();
            else
                step(item);
        }
        if (!going_)
            return;
        // Runs still open at the end of the string are drawn here, since a run is drawn only when
        // it is switched off.
        followRun(underline_, false, UnderlineY);
        followRun(overline_, false, OverlineY);
        // Called for the last line even when the string is empty, so a walk that was not ended
        // reports at least one line.
        sink_.lineEnd(layout_.widthFactor * penX_);
    }

private:
    void step(const ShownItem& item)
    {
        // Runs are switched before the item moves the pen, so they start and end exactly at the
        // item's near edge.
        followRun(underline_, item.underline, UnderlineY);
        followRun(overline_, item.overline, OverlineY);
        switch (item.kind) {
        case ShownItem::Glyph: glyph(item.character); break;
        case ShownItem::LineBreak: lineBreak(); break;
        case ShownItem::StackBegin: stackBegin(item.style); break;
        case ShownItem::StackSplit: stackSplit(); break;
        case ShownItem::StackEnd: stackEnd(); break;
        }
    }

    static bool endsWord(const ShownItem& item)
    {
        return item.kind == ShownItem::LineBreak || (item.kind == ShownItem::Glyph && item.character == L' ');
    }

    // A space outside a stack, on a line that holds something, where the
    // word after it would end beyond the wrap width: the line breaks there
    // and the space is not laid out.
    bool wrapsAt(const ShownItem& item, const TextCodeReader& after) const
    {
        // The pen test keeps spaces at a line's start and stops an overlong word from leaving an
        // empty line before it. Inside a stack a break would lose the stack's start position.
        if (!(layout_.wrapWidth > 0.0) || !layout_.lineBreaks || inStack_ || penX_ <= 0.0 ||
            item.kind != ShownItem::Glyph || item.character != L' ')
            return false;
        const double space = layout_.scale * glyphOf(table_, L' ').advanceX;
        const double end = layout_.widthFactor * (penX_ + space + wordAdvance(after));
        // The small tolerance keeps a word that fits exactly from wrapping through rounding. At
        // width 10, with the pen at 8 and a space of 1, a word of 1 ends at 10 and stays; a word
        // of 3 ends at 12 and wraps.
        return end > layout_.wrapWidth * (1.0 + 1e-12);
    }

    // The advance of the word that the reader stands before, laid out as
    // this walk would lay it out.
    double wordAdvance(TextCodeReader reader) const
    {
        // The nested walk refers to this copy, so it must be declared before it. The reader comes
        // in by value, which leaves the caller's position untouched.
        TextLayout plain = layout_;
        plain.wrapWidth = 0.0;
        NoSink none;
        GlyphWalk word(table_, plain, none);
        ShownItem item;
        // A space or line break inside a stack does not end the word: the stack is measured as one
        // piece with the text that touches it.
        while (reader.next(item) && !(endsWord(item) && !word.inStack_))
            word.step(item);
        return word.penX_;
    }

    struct NoSink : GlyphSink {
        bool wantsContours() const override { return false; }
        bool point(double, double, double, double) override { return true; }
    };

    struct Run {
        bool on = false;
        double fromX = 0.0;
    };

    // A run starts where it is switched on and is drawn up to where it is
    // switched off.
    void followRun(Run& run, bool on, double y)
    {
        // The going_ test also keeps a second run's segment from overwriting the sink's refusal of
        // the first.
        if (run.on == on || !going_)
            return;
        if (on)
            run.fromX = penX_;
        else if (penX_ != run.fromX)
            segment(run.fromX, penX_, y * capHeight_);
        run.on = on;
    }

    // Where line n starts in the align width; 0 without one.
    double indentOf(int n) const
    {
        if (!lineAdvances_ || n < 0 || static_cast<std::size_t>(n) >= lineAdvances_->size())
            return 0.0;
        // The advances already include the width factor, so place adds the indent after applying
        // it. In a width of 100, a line of 60 with share 0.5 starts at 20.
        return layout_.alignShare * (layout_.alignWidth - (*lineAdvances_)[static_cast<std::size_t>(n)]);
    }

    void place(double bx, double by, double& x, double& y) const
    {
        // The order matters. The slant uses the height within the line, before drop_ is added, so
        // lower lines do not drift sideways. Mirroring follows the offsets and so turns about the
        // insertion point, and the rotation comes last. With width factor 2, slant 0.5 and no
        // offsets, (3, 4) becomes (8, 4), and a quarter turn takes that to (-4, 8).
        bx = layout_.widthFactor * bx + layout_.slant * by + indent_ - layout_.firstX - layout_.shiftX;
        by = by + drop_ - layout_.firstY - layout_.shiftY;
        if (layout_.backward)
            bx = -bx;
        if (layout_.upsideDown)
            by = -by;
        x = layout_.cosA * bx - layout_.sinA * by;
        y = layout_.sinA * bx + layout_.cosA * by;
    }

    void segment(double fromX, double toX, double y)
    {
        double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
        place(fromX, y + penY_, x0, y0);
        place(toX, y + penY_, x1, y1);
        going_ = sink_.segment(x0, y0, x1, y1, lineX_, lineY_);
    }

    // A glyph's points at a scale through the linear part of place, with no
    // pen: their box as laid out.
    struct GlyphBoxes {
        double box[4];
    };

    // Boxes are kept for one walk, in which the layout does not change. layOut passes just two
    // scales, the layout's own and the stack's, so comparing them exactly works; a third scale
    // would need its own cache, since the maps are keyed by glyph alone.
    const GlyphBoxes& boxesOf(const GlyphOutline& g, double scale)
    {
        // The table's glyphs at the layout's scale, the bulk of a long text,
        // by their code; the others by their record.
        const bool tableGlyph = scale == layout_.scale && !table_.glyphs.empty() && &g >= table_.glyphs.data() &&
                                &g < table_.glyphs.data() + table_.glyphs.size();
        if (tableGlyph) {
            // Sized once and not again, so references handed out stay valid.
            if (tableBoxes_.empty())
                tableBoxes_.resize(table_.glyphs.size());
            std::optional<GlyphBoxes>& slot = tableBoxes_[static_cast<std::size_t>(&g - table_.glyphs.data())];
            if (!slot)
                slot = boxesAtScale(g, scale);
            return *slot;
        }
        auto& cache = scale == layout_.scale ? boxes_ : stackBoxes_;
        const auto found = cache.find(&g);
        if (found != cache.end())
            return found->second;
        return cache.emplace(&g, boxesAtScale(g, scale)).first->second;
    }

    // Must stay in step with place: same width factor, slant, mirroring and rotation, without the
    // offsets. The box is taken after the rotation, so moving the glyph only shifts it.
    GlyphBoxes boxesAtScale(const GlyphOutline& g, double scale) const
    {
        GlyphBoxes boxes{};
        bool first = true;
        for (const GlyphContour& contour : g.contours) {
            for (const GlyphPoint& p : contour) {
                double u = layout_.widthFactor * scale * p.x + layout_.slant * scale * p.y;
                const double v = layout_.upsideDown ? -scale * p.y : scale * p.y;
                if (layout_.backward)
                    u = -u;
                widenBox(boxes.box, layout_.cosA * u - layout_.sinA * v, layout_.sinA * u + layout_.cosA * v, first);
                first = false;
            }
        }
        return boxes;
    }

    // The glyph's boxes moved to where place puts the pen.
    void handBox(const GlyphOutline& g, double scale, double baseY)
    {
        // place is linear apart from its offsets, so a glyph's box needs only the placed pen
        // added: (0, 0, 2, 3) with the pen placed at (10, 5) gives (10, 5, 12, 8).
        const GlyphBoxes& at = boxesOf(g, scale);
        double x = 0.0;
        double y = 0.0;
        place(penX_, penY_ + baseY, x, y);
        const double box[4] = {at.box[0] + x, at.box[1] + y, at.box[2] + x, at.box[3] + y};
        sink_.glyphBox(box, lineX_, lineY_);
    }

    void layOut(wchar_t c, double scale, double baseY)
    {
        const GlyphOutline& g = glyphOf(table_, c);
        // wantsGlyph has to be asked before wantsBoxOnly, because a sink may settle the second
        // answer while giving the first. Measuring sinks skip all of this and only have the pen
        // moved.
        if (contours_ && sink_.wantsGlyph(g)) {
            if (sink_.wantsBoxOnly()) {
                if (!g.contours.empty())
                    handBox(g, scale, baseY);
            } else if (!handPoints(g, scale, baseY)) {
                going_ = false;
                return;
            }
        } else if (contours_ && sink_.wantsNoMore()) {
            going_ = false;
            return;
        }
        // The pen holds scaled advances without the width factor; place and the lineEnd calls
        // apply it, so applying it here would count it twice.
        penX_ += scale * g.advanceX;
        penY_ += scale * g.advanceY;
    }

    // False when the sink ended the walk.
    bool handPoints(const GlyphOutline& g, double scale, double baseY)
    {
        for (const GlyphContour& contour : g.contours) {
            sink_.beginContour();
            for (const GlyphPoint& p : contour) {
                double x = 0.0;
                double y = 0.0;
                place(scale * p.x + penX_, scale * p.y + penY_ + baseY, x, y);
                if (!sink_.point(x, y, lineX_, lineY_))
                    return false;
            }
        }
        return true;
    }

    void glyph(wchar_t c)
    {
        // A stack without a style is laid out at full size on the baseline.
        if (!inStack_ || style_ == 0) {
            layOut(c, layout_.scale, 0.0);
            return;
        }
        // With a capital height of 10, stacked parts are 6 high: the upper one stands from 6 to
        // 12, the lower one from -4 to 2, and the bar of "/" lies at 4. For "#" the upper part
        // stands from 4 to 10 and the lower one from 0 to 6.
        double baseY = upper_ ? StackUpperY : StackLowerY;
        if (style_ == L'#')
            baseY = upper_ ? DiagonalUpperY : 0.0;
        layOut(c, layout_.scale * StackScale, baseY * capHeight_);
    }

    void lineBreak()
    {
        if (!layout_.lineBreaks) {
            layOut(L' ', layout_.scale, 0.0);
            return;
        }
        // The runs are closed while pen, indent and drop still belong to the old line, then
        // reopened at the new line's start. An underline across a break so becomes one segment per
        // line.
        const bool underline = underline_.on;
        const bool overline = overline_.on;
        followRun(underline_, false, UnderlineY);
        followRun(overline_, false, OverlineY);
        sink_.lineEnd(layout_.widthFactor * penX_);
        ++line_;
        indent_ = indentOf(line_);
        penX_ = 0.0;
        penY_ = 0.0;
        // Computed from the line number rather than summed, so rounding does not build up: a
        // spacing of 4 puts the third line at -8.
        drop_ = -layout_.lineSpacing * line_;
        // Where place puts the line's start: upside down, up the frame.
        const double across = layout_.upsideDown ? -drop_ : drop_;
        // Turns the pure drop by the text's rotation. The indent is left out, so a measured box
        // still shows where aligned lines lie.
        lineX_ = -layout_.sinA * across;
        lineY_ = layout_.cosA * across;
        followRun(underline_, underline, UnderlineY);
        followRun(overline_, overline, OverlineY);
    }

    void stackBegin(wchar_t style)
    {
        inStack_ = true;
        upper_ = true;
        style_ = style;
        stackX_ = penX_;
        upperWidth_ = 0.0;
    }

    void stackSplit()
    {
        // The upper part's width is needed before the pen goes back. For "#" the pen runs on
        // through a full-size slash; otherwise the lower part starts at the stack's own start.
        upperWidth_ = penX_ - stackX_;
        upper_ = false;
        if (style_ == L'#')
            layOut(L'/', layout_.scale, 0.0);
        else
            penX_ = stackX_;
    }

    void stackEnd()
    {
        inStack_ = false;
        if (style_ != L'^' && style_ != L'/')
            return;
        // The following text starts after the wider part: widths of 3 and 5 move the pen 5 past
        // the stack's start. Without a split upperWidth_ is still 0, and the single part's width
        // counts.
        const double width = std::max(upperWidth_, penX_ - stackX_);
        if (style_ == L'/' && width > 0.0)
            segment(stackX_, stackX_ + width, StackBarY * capHeight_);
        penX_ = stackX_ + width;
    }

    const GlyphTable& table_;
    const TextLayout& layout_;
    GlyphSink& sink_;
    const bool contours_;
    const double capHeight_;
    bool going_ = true;
    // Distance from the line's start in drawing units, before width factor and indent; back to 0
    // on each line break.
    double penX_ = 0.0;
    double penY_ = 0.0;
    int line_ = 0;
    double drop_ = 0.0;
    double lineX_ = 0.0;
    double lineY_ = 0.0;
    Run underline_;
    Run overline_;
    bool inStack_ = false;
    bool upper_ = true;
    wchar_t style_ = 0;
    double stackX_ = 0.0;
    double upperWidth_ = 0.0;
    const std::vector<double>* lineAdvances_;
    double indent_ = 0.0;
    // Glyph boxes at the layout's scale and at the stack's.
    std::vector<std::optional<GlyphBoxes>> tableBoxes_; // by code, made on the first glyph's box
    std::unordered_map<const GlyphOutline*, GlyphBoxes> boxes_;
    std::unordered_map<const GlyphOutline*, GlyphBoxes> stackBoxes_;
};

// The advance of every line of a walk.
class LineMeasure : public GlyphSink {
public:
    bool wantsContours() const override { return false; }
    bool point(double, double, double, double) override { return true; }
    void lineEnd(double advance) override
    {
        widest = lines == 0 ? advance : std::max(widest, advance);
        ++lines;
    }

    double widest = 0.0;
    int lines = 0;
};

// The advance of each line, in order.
class LineAdvances : public GlyphSink {
public:
    bool wantsContours() const override { return false; }
    bool point(double, double, double, double) override { return true; }
    void lineEnd(double advance) override { advances.push_back(advance); }

    std::vector<double> advances;
};

} // namespace

void walkGlyphs(const GlyphTable& table, const std::wstring& text, const TextLayout& layout, GlyphSink& sink,
                const std::vector<double>* lineAdvances)
{
    // Aligned lines need their advances before they are placed; a walk that
    // only measures places nothing.
    if (layout.lineBreaks && layout.alignWidth > 0.0 && layout.alignShare != 0.0 && sink.wantsContours()) {
        // The caller's advances must come from the same string and layout, since they are looked
        // up by line number, wraps included.
        if (lineAdvances) {
            GlyphWalk(table, layout, sink, lineAdvances).run(text);
            return;
        }
        const std::vector<double> advances = measureLineAdvances(table, text, layout);
        GlyphWalk(table, layout, sink, &advances).run(text);
        return;
    }
    GlyphWalk(table, layout, sink).run(text);
}

// Runs the walk without indents. Wrapping depends on the pen and not on the indent, so the lines
// break at the same places when they are placed later.
std::vector<double> measureLineAdvances(const GlyphTable& table, const std::wstring& text, const TextLayout& layout)
{
    LineAdvances lines;
    GlyphWalk(table, layout, lines).run(text);
    // A member of a local object is not moved implicitly; without std::move the vector would be
    // copied. The same holds in layOutText.
    return std::move(lines.advances);
}

namespace {

// Room for the points of the glyphs a text outlines and for its line bars,
// so that a long text's arrays are not copied over and over as they grow.
// Counted from the shown characters and the "\P" codes; what a layout adds
// besides (a stack's slash, wrapped lines) grows the arrays as usual.
void reserveOutlines(const GlyphTable& table, const std::wstring& text, const TextLayout& layout,
                     TextOutlines& outlines)
{
    TextCodeReader reader(text, layout.codes);
    ShownItem item;
    // Starts at 1 because the last line ends without a break code.
    std::size_t lines = 1;
    std::size_t glyphs = 0;
    std::size_t contours = 0;
    std::size_t points = 0;
    // Counts glyphs with contours up to the collector's own limit, so an overlong text does not
    // reserve memory for outlines that will not be stored.
    while (glyphs < MaxOutlinedGlyphs && reader.next(item)) {
        if (item.kind == ShownItem::LineBreak)
            ++lines;
        if (item.kind != ShownItem::Glyph)
            continue;
        const GlyphOutline& g = glyphOf(table, item.character);
        if (g.contours.empty())
            continue;
        ++glyphs;
        contours += g.contours.size();
        for (const GlyphContour& contour : g.contours)
            points += contour.size();
    }
    outlines.points.reserve(2 * points);
    outlines.contourSizes.reserve(contours);
    outlines.glyphs.reserve(glyphs);
    // Two lines reserve 16 floats, four x, y corners each.
    if (layout.lineBreaks)
        outlines.lineBars.reserve(8 * lines);
}

} // namespace

LaidOutText layOutText(const GlyphTable& table, const std::wstring& text, const TextLayout& layout,
                       double boxOffsetX, double boxOffsetY, const std::vector<double>* lineAdvances)
{
    OutlineCollector collector(boxOffsetX, boxOffsetY, layout.cosA, layout.sinA);
    reserveOutlines(table, text, layout, collector.result.outlines);
    walkGlyphs(table, text, layout, collector, lineAdvances);
    // The absolute value keeps the height positive when the layout's scale is negative.
    collector.result.outlines.capHeight =
        static_cast<float>(std::abs(layout.scale * glyphFor(table, CapitalA).blackBoxHeight));
    return std::move(collector.result);
}

double measureBlockWidth(const GlyphTable& table, const std::wstring& text, const TextLayout& layout,
                         int& lineBreaks)
{
    LineMeasure measure;
    walkGlyphs(table, text, layout, measure);
    // The walk ends its last line even for an empty string and this sink never stops it, so the
    // result is at least 0.
    lineBreaks = measure.lines - 1;
    return std::max(0.0, measure.widest);
}

double measureBlockWidth(const GlyphTable& table, const std::wstring& text, double scale, int& lineBreaks)
{
    TextLayout layout;
    layout.scale = scale;
    layout.lineBreaks = true;
    layout.codes = TextCodes::MText;
    return measureBlockWidth(table, text, layout, lineBreaks);
}

bool ContourSegmentTest::point(double x, double y, double, double)
{
    const mmPoint p(x + originX_, y + originY_, 0.0);
    // A contour's first point is only remembered, so n points give n - 1 tests. beginContour
    // clears the flag, which keeps the end of one contour from being joined to the start of the
    // next.
    if (hasPrevious_ && test(previous_, p)) {
        found_ = true;
        return false;
    }
    previous_ = p;
    hasPrevious_ = true;
    return true;
}

// Tests the run or bar on its own and leaves previous_ alone, so it does not disturb the contour
// points.
bool ContourSegmentTest::segment(double x0, double y0, double x1, double y1, double, double)
{
    if (!test(mmPoint(x0 + originX_, y0 + originY_, 0.0), mmPoint(x1 + originX_, y1 + originY_, 0.0)))
        return true;
    found_ = true;
    return false;
}

bool ContourHitTest::test(const mmPoint& a, const mmPoint& b)
{
    // The comparison is strict: a distance of exactly PickPixels is no hit.
    return segmentPixelDistance(a, b, cursorX_, cursorY_, transform_) < PickPixels;
}

bool ContourCrossingTest::test(const mmPoint& a, const mmPoint& b)
{
    return segmentIntersectsRect(a, b, rect_.data());
}

const GlyphTable& layoutTable(const GlyphTable* glyphs)
{
    return glyphs ? *glyphs : glyphTable();
}
