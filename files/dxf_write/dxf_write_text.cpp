// Records of TEXT, MTEXT and INSERT.

#include "dxf_write_entities.h"

#include "dxf_carry_write.h"
#include "dxf_records_to_entities.h"
#include "dxf_style_table.h"

#include "block_ref.h"
#include "mtext.h"
#include "text.h"

#include <cmath>
#include <string>

namespace {

// Longest value of one MTEXT group 3 or 1 pair.
constexpr std::size_t MTextChunk = 250;

mmPoint insertionPoint(const mmObject& entity)
{
    return entity.vertices.count > 0 ? entity.vertices[0] : mmPoint(0.0, 0.0, 0.0);
}

// The MTEXT string as group 3 pairs of whole 250-byte chunks and a last group
// 1 pair. A character's encoding (one byte or its \U+XXXX escapes) is never
// split across two pairs, since readers decode each pair on its own.
void writeMTextString(DxfPairSink& pairs, const std::wstring& text)
{
    std::string chunk;
    std::string unit;
    for (const wchar_t c : text) {
        unit.clear();
        encodeDxfText(std::wstring_view(&c, 1), unit);
        if (chunk.size() + unit.size() > MTextChunk) {
            pairs.text(3, std::string_view(chunk));
            chunk.clear();
        }
        chunk += unit;
    }
    pairs.text(1, std::string_view(chunk));
}

// The attachment point as written: the file knows 1 to 9 only. Any other
// value lays the first baseline at the insertion point; it is written as top
// left (1) from a point a cap height above, so the text stays where it is.
int attachmentCode(int attachment)
{
    return attachment >= 1 && attachment <= 9 ? attachment : 1;
}

mmPoint mtextPointToWrite(const mmMText& text)
{
    mmPoint p = insertionPoint(text);
    if (text.attachment >= 1 && text.attachment <= 9)
        return p;
    const double angle = text.rotation * 3.14159265358979323846 / 180.0;
    const double up = text.upsideDown ? -text.height : text.height;
    p.x -= up * std::sin(angle);
    p.y += up * std::cos(angle);
    return p;
}

// How an MTEXT's frame is written: its x axis in world degrees and whether
// it is mirrored (written facing down, the frame's y then being the normal
// crossed with x). A text read so, and not turned since, keeps the numbers
// it was read with.
struct MTextFrame {
    double worldAngle = 0.0;
    bool facesDown = false;
    bool asRead = false;
};

MTextFrame mtextFrame(const mmMText& text)
{
    const MTextFileGroups& kept = text.fileGroups;
    MTextFrame frame;
    frame.facesDown = text.backward != text.upsideDown;
    frame.worldAngle = text.backward ? text.rotation + 180.0 : text.rotation;
    frame.asRead = !text.backward && text.upsideDown == kept.facesDown && text.rotation == kept.rotationAsRead();
    return frame;
}

// The string as the file gave it, formatting codes included, while the
// text still reads as it; else the text as it stands.
const std::wstring& mtextStringToWrite(const mmMText& text)
{
    const std::wstring& read = text.fileGroups.text;
    return !read.empty() && cleanMTextCodes(read) == text.text ? read : text.text.str();
}

// A world rotation as the angle of a plane facing down, whose x runs
// against the world's: [0, 360).
double planeRotation(double degrees)
{
    const double turned = std::fmod(-degrees, 360.0);
    return turned < 0.0 ? turned + 360.0 : turned + 0.0;
}

} // namespace

bool writeDxfTextEntity(DxfWriteContext& context, const mmText& text)
{
    DxfPairSink pairs(context.out);
    if (!writeDxfEntityHead(context, pairs, "TEXT"))
        return false;
    const mmPoint p = insertionPoint(text);
    const TextFilePoints& kept = text.filePoints;
    const int horizontal = text.horizontalAlignment;
    const int vertical = text.verticalAlignment;
    const bool byStart = horizontal == 3 || horizontal == 5;
    const bool byAlignmentPoint = !byStart && (horizontal != 0 || vertical != 0);
    // A text placed by its alignment point is drawn here from where the
    // layout puts its start; the file's own start is written as read.
    // Points kept in the text's axes come back through a turn: while they
    // stay where the file had them, its numbers are written.
    const double size = text.height + text.textLength;
    const mmPoint first = byAlignmentPoint ? dxfPointAsRead(text.pointInTextAxes(kept.firstAlong, kept.firstAcross),
                                                            kept.firstX, kept.firstY, size)
                                           : p;
    // Facing down, the plane's x runs against the world's: points and angle
    // are written in its axes, and what reads backwards seen from above is
    // plain seen from below.
    const double side = text.facesDown ? -1.0 : 1.0;
    const auto point = [&](int code, double x, double y, double z) { pairs.point(code, side * x, y, side * z); };
    pairs.text(100, "AcDbText");
    point(10, first.x, first.y, first.z);
    pairs.real(40, text.height);
    pairs.text(1, std::wstring_view(text.text.str()));
    pairs.real(50, text.facesDown ? planeRotation(text.rotation) : text.rotation);
    // A width taken from the style is left to the style, as the file had it.
    if (!(text.widthFactor == text.widthFromStyle))
        pairs.real(41, text.widthFactor);
    pairs.real(51, text.obliqueAngle);
    pairs.text(7, std::wstring_view(dxfTextStyleName(context, text.styleName)));
    const int generation = ((text.backward != text.facesDown) ? 2 : 0) | (text.upsideDown ? 4 : 0);
    if (generation != 0)
        pairs.integer(71, generation);
    if (horizontal != 0)
        pairs.integer(72, horizontal);
    if (byAlignmentPoint) {
        // Where the first point puts the laid-out box, so that every reader
        // places the text where it is drawn here, also after an edit.
        double dx = 0.0;
        double dy = 0.0;
        mmText::alignmentOffset(text.text, text.height, horizontal, vertical, nullptr, dx, dy, text.widthFactor,
                                text.obliqueAngle);
        // Mirrored as the text is drawn, added term by term as ever.
        dx = text.backward ? -dx : dx;
        dy = text.upsideDown ? -dy : dy;
        const double angle = text.rotation * 3.14159265358979323846 / 180.0;
        mmPoint second(p.x + dx * std::cos(angle) - dy * std::sin(angle),
                       p.y + dx * std::sin(angle) + dy * std::cos(angle), p.z);
        if (kept.hasSecond)
            second = dxfPointAsRead(second, kept.secondX, kept.secondY, size);
        point(11, second.x, second.y, second.z);
    } else if (kept.hasSecond) {
        const mmPoint second =
            dxfPointAsRead(text.pointInTextAxes(kept.secondAlong, kept.secondAcross), kept.secondX, kept.secondY, size);
        point(11, second.x, second.y, second.z);
    } else if (byStart) {
        // An aligned or fitted text of the program's own ends where its
        // glyphs do.
        const double angle = text.rotation * 3.14159265358979323846 / 180.0;
        const double length = text.backward ? -text.textLength : text.textLength;
        point(11, p.x + length * std::cos(angle), p.y + length * std::sin(angle), p.z);
    }
    if (text.facesDown)
        pairs.point(210, 0.0, 0.0, -1.0);
    pairs.text(100, "AcDbText");
    if (vertical != 0)
        pairs.integer(73, vertical);
    return pairs.ok();
}

bool writeDxfMTextEntity(DxfWriteContext& context, const mmMText& text)
{
    DxfPairSink pairs(context.out);
    if (!writeDxfEntityHead(context, pairs, "MTEXT"))
        return false;
    const mmPoint p = mtextPointToWrite(text);
    pairs.text(100, "AcDbMText");
    pairs.point(10, p.x, p.y, p.z);
    const MTextFileGroups& kept = text.fileGroups;
    pairs.real(40, text.height);
    if (text.referenceWidth != 0.0 || !kept.widthLeftOut)
        pairs.real(41, text.referenceWidth);
    if (std::isfinite(kept.definedHeight))
        pairs.real(46, kept.definedHeight);
    pairs.integer(71, attachmentCode(text.attachment));
    pairs.integer(72, kept.flowDirection);
    writeMTextString(pairs, mtextStringToWrite(text));
    pairs.text(7, std::wstring_view(dxfTextStyleName(context, text.styleName)));
    const MTextFrame frame = mtextFrame(text);
    if (kept.byDirection && frame.asRead) {
        pairs.point(11, kept.directionX, kept.directionY, 0.0);
    } else if (kept.byDirection) {
        const double angle = frame.worldAngle * 3.14159265358979323846 / 180.0;
        pairs.point(11, std::cos(angle), std::sin(angle), 0.0);
    } else if (frame.asRead && kept.angleLeftOut && frame.facesDown) {
        // Left out, the direction is the world's x axis; an angle would be
        // one of the plane, which facing down runs the other way.
    } else if (frame.asRead) {
        pairs.real(50, kept.angle);
    } else {
        // Degrees in the plane: facing down, its x runs against the world's.
        pairs.real(50, frame.facesDown ? planeRotation(frame.worldAngle - 180.0) : frame.worldAngle);
    }
    pairs.integer(73, kept.lineSpacingStyle);
    pairs.real(44, kept.lineSpacingFactor);
    if (frame.facesDown)
        pairs.point(210, 0.0, 0.0, -1.0);
    if (kept.backgroundFill != 0) {
        pairs.integer(90, kept.backgroundFill);
        pairs.integer(63, kept.backgroundColor);
        if (kept.backgroundTrueColor >= 0)
            pairs.integer(421, kept.backgroundTrueColor);
        pairs.real(45, std::isfinite(kept.backgroundScale) ? kept.backgroundScale : 1.5);
        if (kept.backgroundTransparency >= 0)
            pairs.integer(441, kept.backgroundTransparency);
    }
    pairs.text(100, "AcDbMText");
    return pairs.ok();
}

bool writeDxfInsert(DxfWriteContext& context, const mmBlockRef& reference)
{
    const std::wstring* name = context.blockName(context.space, reference.blockId);
    if (!name && context.space != &context.drawing.model)
        name = context.blockName(&context.drawing.model, reference.blockId);
    // A reference to a block the file lacks would leave the file unreadable
    // to other programs.
    if (!name)
        return false;
    DxfPairSink pairs(context.out);
    const std::uint32_t handle = writeDxfEntityHead(context, pairs, "INSERT");
    if (!handle)
        return false;
    const mmPoint p = insertionPoint(reference);
    const bool array = reference.columns > 1 || reference.rows > 1;
    pairs.text(100, array ? "AcDbMInsertBlock" : "AcDbBlockReference");
    if (!reference.attributes.empty())
        pairs.integer(66, 1);
    pairs.text(2, std::wstring_view(*name));
    pairs.point(10, p.x, p.y, p.z);
    pairs.real(41, reference.scaleX);
    pairs.real(42, reference.scaleY);
    pairs.real(43, reference.scaleZ);
    pairs.real(50, reference.rotation);
    // Spacings of a single copy are the file's still: an array edit starts
    // from them.
    if (array || reference.columnSpacing != 0.0 || reference.rowSpacing != 0.0) {
        pairs.integer(70, reference.columns);
        pairs.integer(71, reference.rows);
        pairs.real(44, reference.columnSpacing);
        pairs.real(45, reference.rowSpacing);
    }
    const bool ok = pairs.ok();
    return writeDxfAttributes(context, reference, handle) && ok;
}
