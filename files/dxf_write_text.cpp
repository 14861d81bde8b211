// Records of TEXT, MTEXT and INSERT.

#include "dxf_write_entities.h"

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
// value lays the first baseline at the insertion point, as 7 does.
int attachmentCode(int attachment)
{
    return attachment >= 1 && attachment <= 9 ? attachment : 7;
}

} // namespace

bool writeDxfTextEntity(DxfWriteContext& context, const mmText& text)
{
    DxfPairSink pairs(context.out);
    if (!writeDxfEntityHead(context, pairs, "TEXT"))
        return false;
    const mmPoint p = insertionPoint(text);
    pairs.text(100, "AcDbText");
    pairs.point(10, p.x, p.y, p.z);
    pairs.real(40, text.height);
    pairs.text(1, std::wstring_view(text.text));
    pairs.real(50, text.rotation);
    pairs.real(41, text.widthFactor);
    pairs.real(51, text.obliqueAngle);
    pairs.text(7, std::wstring_view(dxfTextStyleName(context, text.styleName)));
    // The alignment point lies where the first point puts the laid-out box,
    // so every reader places the text where it is drawn here. Aligned and
    // fit texts are written from their start point alone (their second
    // point is not kept).
    const bool byStart = text.horizontalAlignment == 3 || text.horizontalAlignment == 5;
    const int horizontal = byStart ? 0 : text.horizontalAlignment;
    const int vertical = byStart ? 0 : text.verticalAlignment;
    if (horizontal != 0 || vertical != 0) {
        double dx = 0.0;
        double dy = 0.0;
        mmText::alignmentOffset(text.text, text.height, horizontal, vertical, nullptr, dx, dy, text.widthFactor,
                                text.obliqueAngle);
        const double angle = text.rotation * 3.14159265358979323846 / 180.0;
        const double ax = p.x + dx * std::cos(angle) - dy * std::sin(angle);
        const double ay = p.y + dx * std::sin(angle) + dy * std::cos(angle);
        pairs.integer(72, horizontal);
        pairs.point(11, ax, ay, p.z);
    }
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
    const mmPoint p = insertionPoint(text);
    pairs.text(100, "AcDbMText");
    pairs.point(10, p.x, p.y, p.z);
    pairs.integer(71, attachmentCode(text.attachment));
    pairs.integer(72, 1);
    pairs.real(40, text.height);
    writeMTextString(pairs, text.text);
    // Degrees, as the program's own reader takes it back.
    pairs.real(50, text.rotation);
    pairs.real(41, text.referenceWidth);
    pairs.text(7, std::wstring_view(dxfTextStyleName(context, text.styleName)));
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
    if (!writeDxfEntityHead(context, pairs, "INSERT"))
        return false;
    const mmPoint p = insertionPoint(reference);
    pairs.text(100, "AcDbBlockReference");
    if (context.attributesFollow)
        pairs.integer(66, 1);
    pairs.text(2, std::wstring_view(*name));
    pairs.point(10, p.x, p.y, p.z);
    pairs.real(41, reference.scaleX);
    pairs.real(42, reference.scaleY);
    pairs.real(43, reference.scaleZ);
    pairs.real(50, reference.rotation);
    return pairs.ok();
}
