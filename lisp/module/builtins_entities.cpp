// Entity data lists: entities read into and written from lists of pairs,
// and the walks over entities and block definitions.
#include "lisp_module.h"

#include "lisp_builtins.h"
#include "lisp_eval.h"
#include "lisp_printer.h"
#include "tarvex_db.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <memory>

namespace {

// A proxy opened for read, closed however the built-in ends: a list refused
// for memory leaves no copy of the entity behind.
struct CloseProxy {
    // A unique_ptr calls its deleter only for a non-null pointer, so close() is never reached
    // through null. The deleter closes and does not delete, so a ReadProxy must hold a proxy that
    // is open and that nobody else closes.
    template <class Proxy>
    void operator()(Proxy* proxy) const
    {
        proxy->close();
    }
};
template <class Proxy>
using ReadProxy = std::unique_ptr<Proxy, CloseProxy>;

// References and texts keep their rotation in degrees while the lists carry radians: describe
// turns 90 into about 1.5708 and apply turns it back. Arc angles go through both ways unconverted.
constexpr double radiansPerDegree = 3.141592653589793 / 180;
constexpr double degreesPerRadian = 57.29577951308232;

enum TypeCode : std::int32_t {
    Polyline2d = 10101,
    Circle = 10111,
    Arc = 10121,
    Line = 10141,
    BlockRef = 10301,
    Text = 10501,
    MText = 10511,
};

// Index of the next block lispTblnext will open. It outlives the call, so all callers share one
// walk.
std::int32_t blockCursor = 0;

// Collects the pairs of one data list in the order they are added. done() moves them out, so an
// instance builds a single list.
class DataList {
public:
    // The dot is stored as a cell of its own, so (8 . "0") has three cells with the value at index
    // 2. That is why the readers below ask for at least three cells before they touch list[2].
    void pair(std::int32_t code, LispCell value)
    {
        items_.push_back(LispCell::listValue({LispCell::integerValue(code), lispDot, std::move(value)}));
    }
    void integer(std::int32_t code, std::int32_t value) { pair(code, LispCell::integerValue(value)); }
    void real(std::int32_t code, double value) { pair(code, LispCell::realValue(value)); }
    // wcsnlen stops at the buffer's size, so a buffer filled to its last character is not read
    // past its end.
    void text(std::int32_t code, const wchar_t* value, std::size_t size)
    {
        pair(code, LispCell::string(std::wstring(value, wcsnlen(value, size))));
    }
    // A point has no dot: its x is at index 1 and its y at index 2. With z it becomes (10 x y
    // 0.0), where the z is a constant and not p.z; polyline vertices leave it out.
    void point(const mmPoint& p, bool withZ)
    {
        if (withZ)
            items_.push_back(LispCell::listValue({LispCell::integerValue(10), LispCell::realValue(p.x),
                                                  LispCell::realValue(p.y), LispCell::realValue(0.0)}));
        else
            items_.push_back(
                LispCell::listValue({LispCell::integerValue(10), LispCell::realValue(p.x), LispCell::realValue(p.y)}));
    }
    // Puts the -1 pair at index 0 when called first, as describe does. lispEntmod looks for it
    // only in the first two places.
    void head(const TvDbObject& proxy, const wchar_t* type)
    {
        pair(-1, LispCell::entityName(proxy.objectId));
        pair(0, LispCell::string(type));
    }
    void layer(const TvDbObject& proxy) { text(8, proxy.layerName, 200); }
    // Colour 256 is left out of the list, and so is line weight -1 below. A missing pair changes
    // nothing in lispEntmod, so a list written back as it was read keeps both values.
    void color(const TvDbObject& proxy)
    {
        if (proxy.color != 256)
            integer(62, proxy.color);
    }
    void weight(const TvDbObject& proxy)
    {
        if (proxy.lineWeight != -1)
            integer(370, proxy.lineWeight);
    }
    void firstPoint(TvDbObject& proxy)
    {
        if (proxy.points.count > 0)
            point(proxy.points.getAt(0), true);
    }
    LispCell done() { return LispCell::listValue(LispList(std::move(items_))); }

private:
    std::vector<LispCell> items_;
};

// Chooses the pairs by the stored type, then checks that the cast agrees before anything is added.
// A failed cast or an unlisted type gives nil rather than half a list.
LispCell describe(TvDbObject& proxy)
{
    DataList list;
    switch (proxy.type) {
    case Polyline2d: {
        TvDb2DPolyline* polyline = TvDb2DPolyline::cast(&proxy);
        if (!polyline)
            return lispNil;
        list.head(proxy, L"LWPOLYLINE");
        list.layer(proxy);
        list.weight(proxy);
        list.integer(67, 0);
        list.color(proxy);
        // The count is for the reader of the list only: apply has no case for 90, and the number
        // of vertices follows from the 10 pairs.
        list.integer(90, proxy.points.count);
        list.integer(70, polyline->closed ? 1 : 0);
        for (int i = 0; i < proxy.points.count; ++i) {
            lispStepCheck(); // the proxy closes however the list ends
            list.point(proxy.points.getAt(i), false);
            // There may be fewer bulges than points, so a vertex without one gets no 42 pair.
            // Otherwise each 42 follows the 10 of its own vertex.
            if (static_cast<std::size_t>(i) < polyline->bulges.size())
                list.real(42, polyline->bulges[static_cast<std::size_t>(i)]);
        }
        return list.done();
    }
    case Circle:
    case Arc: {
        const bool arc = proxy.type == Arc;
        TvDbCircle* circle = arc ? nullptr : TvDbCircle::cast(&proxy);
        TvDbArc* arcProxy = arc ? TvDbArc::cast(&proxy) : nullptr;
        // Only the cast matching the type was tried, so past this check exactly one of the two
        // pointers is set and arc tells which.
        if (!circle && !arcProxy)
            return lispNil;
        list.head(proxy, arc ? L"ARC" : L"CIRCLE");
        list.integer(67, 0);
        list.layer(proxy);
        list.color(proxy);
        list.firstPoint(proxy);
        list.real(40, arc ? arcProxy->radius : circle->radius);
        if (arc) {
            list.real(50, arcProxy->startAngle);
            list.real(51, arcProxy->endAngle);
        }
        list.weight(proxy);
        return list.done();
    }
    case Line:
        if (!TvDbLine::cast(&proxy))
            return lispNil;
        list.head(proxy, L"LINE");
        list.integer(67, 0);
        list.layer(proxy);
        list.color(proxy);
        for (int i = 0; i < proxy.points.count; ++i)
            list.point(proxy.points.getAt(i), true);
        list.weight(proxy);
        return list.done();
    case BlockRef: {
        TvDbBlockRef* reference = TvDbBlockRef::cast(&proxy);
        if (!reference)
            return lispNil;
        list.head(proxy, L"INSERT");
        list.integer(67, 0);
        list.layer(proxy);
        list.text(2, reference->blockName, 255);
        list.color(proxy);
        list.firstPoint(proxy);
        list.real(41, reference->scaleX);
        list.real(42, reference->scaleY);
        list.real(50, reference->rotation * radiansPerDegree);
        list.weight(proxy);
        return list.done();
    }
    case Text:
    case MText: {
        TvDbText* text = proxy.type == Text ? TvDbText::cast(&proxy) : nullptr;
        TvDbMText* mtext = proxy.type == MText ? TvDbMText::cast(&proxy) : nullptr;
        if (!text && !mtext)
            return lispNil;
        list.head(proxy, text ? L"TEXT" : L"MTEXT");
        list.integer(67, 0);
        list.layer(proxy);
        list.color(proxy);
        list.firstPoint(proxy);
        list.real(40, text ? text->height : mtext->height);
        if (text)
            list.text(1, text->text, 256);
        else
            list.text(1, mtext->text, 512);
        list.real(50, (text ? text->rotation : mtext->rotation) * radiansPerDegree);
        return list.done();
    }
    default:
        return lispNil;
    }
}

// Gives 0 for anything without a first cell. As 0 is also a real code, compare the result only
// with other codes, as lispEntmod does with -1 and 42.
std::int32_t codeOf(const LispCell& pair)
{
    return pair.kind == LispCellType::List && !pair.list.empty() ? pair.list[0].integer : 0;
}

// Three cells are enough, so both (10 x y) and (10 x y z) count as points.
bool isPointPair(const LispCell& pair)
{
    return pair.kind == LispCellType::List && pair.list.size() >= 3 && pair.list[0].integer == 10;
}

// A number the drawing can hold: finite and within its reach.
bool finiteNumber(const LispCell& value)
{
    // NaN fails because any comparison with it is false, and an infinity fails because it exceeds
    // 1e15, so neither needs its own test.
    return (value.kind == LispCellType::Integer || value.kind == LispCellType::Real) &&
           std::fabs(lispNumber(value)) <= 1e15;
}

// Whether a pair that the entity takes holds a value it can be given: the
// kind its code reads and a value in range. Pairs it does not take, and
// short pairs, are passed over and so never refuse a list.
bool acceptable(int type, const LispCell& pair)
{
    if (pair.kind != LispCellType::List || pair.list.size() < 3)
        return true;
    const std::int32_t code = pair.list[0].integer;
    // For a dotted pair this is the value after the dot. For a point it is y, which is why case 10
    // also looks at index 1.
    const LispCell& value = pair.list[2];
    const bool text = type == Text || type == MText;
    switch (code) {
    case 8:
        // The limit is that of the layer buffer apply copies into: 199 characters pass and 200
        // refuse the list, so a name is refused rather than cut.
        return value.kind == LispCellType::String && !value.text.empty() && value.text.size() < 200;
    case 10:
        return finiteNumber(pair.list[1]) && finiteNumber(pair.list[2]);
    case 62:
        return value.kind == LispCellType::Integer && value.integer >= 0;
    case 370:
        return value.kind == LispCellType::Integer && value.integer >= -3 && value.integer <= 211;
    case 1:
        // For other entity types code 1 is not read, so its value does not matter. The limits are
        // the sizes of the two text buffers, 256 and 512.
        return !text || (value.kind == LispCellType::String && value.text.size() < (type == Text ? 256u : 512u));
    case 40:
        // Code 40 is the radius of a circle or arc and the height of a text. Zero is refused along
        // with negative numbers.
        if (type == Circle || type == Arc || text)
            return finiteNumber(value) && lispNumber(value) > 0.0;
        return true;
    case 41:
        return type != BlockRef || (finiteNumber(value) && lispNumber(value) != 0.0);
    case 42:
        // The same code is the y scale of a reference, where 0 is refused but a negative value
        // passes, and a bulge of a polyline, where 0 is allowed.
        if (type == BlockRef)
            return finiteNumber(value) && lispNumber(value) != 0.0;
        return type != Polyline2d || finiteNumber(value);
    case 43:
        // A reference holds no z scale, so the pair is not kept; a bad one
        // still refuses the list, as a bad x or y scale does.
        return type != BlockRef || (finiteNumber(value) && lispNumber(value) != 0.0);
    case 50:
        return (type != Arc && type != BlockRef && !text) || (finiteNumber(value));
    case 51:
        return type != Arc || (finiteNumber(value));
    case 70:
        // Only an integer will do: a real such as 1.0 refuses the whole list.
        return type != Polyline2d || value.kind == LispCellType::Integer;
    default:
        return true;
    }
}

// Writes one pair of a data list into the proxy.
void apply(TvDbObject& proxy, const LispCell& pair)
{
    if (pair.kind != LispCellType::List || pair.list.size() < 3)
        return;
    // The value's kind is not checked again from here on, so a pair must have passed acceptable()
    // for this entity's type first.
    const std::int32_t code = pair.list[0].integer;
    const LispCell& value = pair.list[2];
    const double number = lispNumber(value);
    const std::int32_t integer = value.kind == LispCellType::Real ? lispSaturate(value.real) : value.integer;
    switch (code) {
    case 8:
        copyCut(proxy.layerName, 200, value.text.view());
        return;
    case 10:
        // Points are added to those already there, so lispEntmod clears the old ones first. A z in
        // the list is not read: (10 1.0 2.0 5.0) becomes 1, 2, 0.
        proxy.addPoint(mmPoint(lispNumber(pair.list[1]), lispNumber(pair.list[2]), 0.0));
        return;
    case 62:
        proxy.color = integer;
        return;
    case 370:
        proxy.lineWeight = integer;
        return;
    default:
        break;
    }
    // The codes left over depend on the type: 42 is a bulge or a y scale, 50 an arc's start angle
    // or a rotation. Codes with no case here, such as 0, 2, 67 and 90, are passed over, so
    // lispEntmod changes neither an entity's type nor a reference's block.
    switch (proxy.type) {
    case Polyline2d:
        if (TvDb2DPolyline* polyline = TvDb2DPolyline::cast(&proxy)) {
            if (code == 42)
                polyline->addBulge(number);
            else if (code == 70)
                polyline->closed = integer != 0;
        }
        break;
    case Circle:
        if (TvDbCircle* circle = TvDbCircle::cast(&proxy); circle && code == 40)
            circle->radius = number;
        break;
    case Arc:
        if (TvDbArc* arc = TvDbArc::cast(&proxy)) {
            if (code == 40)
                arc->radius = number;
            else if (code == 50)
                arc->startAngle = number;
            else if (code == 51)
                arc->endAngle = number;
        }
        break;
    case BlockRef:
        if (TvDbBlockRef* reference = TvDbBlockRef::cast(&proxy)) {
            if (code == 41)
                reference->scaleX = number;
            else if (code == 42)
                reference->scaleY = number;
            else if (code == 50)
                reference->rotation = number * degreesPerRadian;
        }
        break;
    case Text:
        if (TvDbText* text = TvDbText::cast(&proxy)) {
            if (code == 1)
                copyCut(text->text, 256, value.text.view());
            else if (code == 40)
                text->height = number;
            else if (code == 50)
                text->rotation = number * degreesPerRadian;
        }
        break;
    case MText:
        if (TvDbMText* text = TvDbMText::cast(&proxy)) {
            if (code == 1)
                copyCut(text->text, 512, value.text.view());
            else if (code == 40)
                text->height = number;
            else if (code == 50)
                text->rotation = number * degreesPerRadian;
        }
        break;
    default:
        break;
    }
}

// Gives nil both for an index that opens nothing and for an erased entity, so the walks below can
// skip either with one test.
LispCell nameAt(int index)
{
    TvDbObject* proxy = nullptr;
    tvdbOpenObjectByIndex(proxy, index, 0);
    if (!proxy)
        return lispNil;
    // Both values are copied out before close(), since the proxy is not to be used after it.
    const bool erased = proxy->erased;
    const std::int32_t id = proxy->objectId;
    proxy->close();
    return erased ? lispNil : LispCell::entityName(id);
}

} // namespace

// The proxy comes back open for reading and the caller must close it: lispEntget does so through
// ReadProxy, lispTvEntext by hand. Null means the first argument is no entity name or nothing was
// opened.
TvDbObject* openNamedEntity(std::span<const LispCell> arguments)
{
    if (arguments.empty() || arguments[0].kind != LispCellType::EntityName)
        return nullptr;
    TvDbObject* proxy = nullptr;
    tvdbOpenObject(proxy, lispLeadingInteger(arguments[0].text.view()), 0);
    return proxy;
}

LispCell lispEntget(std::span<const LispCell> arguments)
{
    const ReadProxy<TvDbObject> proxy(openNamedEntity(arguments));
    if (!proxy)
        return lispNil;
    return describe(*proxy);
}

// Works in two passes, first checking every pair against the entity's type and then writing, so a
// refused list leaves the entity untouched. The answer is nil on every path, so a caller learns
// the outcome only by reading the entity again.
LispCell lispEntmod(std::span<const LispCell> arguments)
{
    if (arguments.empty() || arguments[0].kind != LispCellType::List || arguments[0].list.size() < 2)
        return lispNil;
    const LispList& pairs = arguments[0].list;
    // A list from lispEntget has its -1 pair at index 0. A program that puts one new pair in
    // front, as CONS does, moves it to index 1, so both places are tried.
    const LispCell* naming = codeOf(pairs[1]) == -1 ? &pairs[1] : codeOf(pairs[0]) == -1 ? &pairs[0] : nullptr;
    if (!naming || naming->list.size() < 3)
        return lispNil;
    const std::int32_t id = lispLeadingInteger(naming->list[2].text.view());
    int type = 0;
    {
        // Opened for reading only to learn the type. The inner block closes this proxy before the
        // same entity is opened for writing below, and the type is copied out to outlive it.
        TvDbObject* reading = nullptr;
        tvdbOpenObject(reading, id, 0);
        const ReadProxy<TvDbObject> read(reading);
        if (!read)
            return lispNil;
        type = read->type;
    }
    // A list with one value the entity cannot take changes nothing: a
    // radius or height of 0 or below, a layer that is no name ...
    for (const LispCell& pair : pairs) {
        if (!acceptable(type, pair))
            return lispNil;
    }
    TvDbObject* proxy = nullptr;
    // The last argument is 1 for writing, where the other opens pass 0. This pointer has no guard,
    // so every path added after the null check has to reach the close() at the end.
    tvdbOpenObject(proxy, id, 1);
    if (!proxy)
        return lispNil;
    // The points, and a polyline's bulges, are replaced only by a list that
    // gives them: an entity is never left without points.
    bool hasPoints = false, hasBulges = false;
    for (const LispCell& pair : pairs) {
        hasPoints = hasPoints || isPointPair(pair);
        hasBulges = hasBulges || (codeOf(pair) == 42 && pair.list.size() >= 3);
    }
    if (hasPoints)
        proxy->points.clear();
    // Old bulges belong to the old vertices, so new points clear them even when the list has no 42
    // pair. A list with bulges but no points replaces the bulges and keeps the vertices.
    if (TvDb2DPolyline* polyline = proxy->type == Polyline2d ? TvDb2DPolyline::cast(proxy) : nullptr;
        polyline && (hasBulges || hasPoints))
        polyline->bulges.clear();
    // Pairs are applied in list order, which gives the vertices their order. When a single value
    // such as the layer is given twice, the later pair wins.
    for (const LispCell& pair : pairs)
        apply(*proxy, pair);
    proxy->close();
    return lispNil;
}

LispCell lispEntnext(std::span<const LispCell> arguments)
{
    int count = 0;
    GetNumObjects(count);
    int start = 0;
    if (!arguments.empty() && arguments[0].kind == LispCellType::EntityName) {
        int index = -1;
        GetObjectIndex(lispLeadingInteger(arguments[0].text.view()), index);
        // The walk resumes just after the named entity: index 4 starts at 5. With no name, or an
        // index left at -1, it starts at 0.
        start = index + 1;
    }
    // Past every erased entity: on a large drawing a long walk.
    for (int index = start; index < count; ++index) {
        lispStepCheck();
        LispCell name = nameAt(index);
        if (!lispIsNil(name))
            return name;
    }
    return lispNil;
}

LispCell lispEntlast(std::span<const LispCell>)
{
    int count = 0;
    GetNumObjects(count);
    // Walks backwards, so the first name found is that of the last entity not erased. In an empty
    // drawing the loop does not run and the answer is nil.
    for (int index = count - 1; index >= 0; --index) {
        lispStepCheck();
        LispCell name = nameAt(index);
        if (!lispIsNil(name))
            return name;
    }
    return lispNil;
}

// Hands out one block definition per call, in index order, and leaves blockCursor on the next.
// Tables other than "block" give nil.
LispCell lispTblnext(std::span<const LispCell> arguments)
{
    if (arguments.empty() || arguments[0].kind != LispCellType::String)
        return lispNil;
    // The rewind comes before the open, so the same call already returns the first block. Any
    // second argument whose text is not "nil" asks for it.
    if (arguments.size() == 2 && arguments[1].text != std::wstring_view(L"nil"))
        blockCursor = 0;
    std::wstring table = arguments[0].text.str();
    for (wchar_t& c : table)
        c = static_cast<wchar_t>(std::towlower(c));
    if (table != L"block")
        return lispNil;
    int count = 0;
    GetNumBlocks(count);
    // The end is reported once and the walk then starts over: with three blocks, successive calls
    // give 0, 1, 2, nil and 0 again. With no blocks, 0 > -1 holds and the answer is nil.
    if (blockCursor > count - 1) {
        blockCursor = 0;
        return lispNil;
    }
    TvDbBlock* block = nullptr;
    // The cursor moves on whether or not a block was opened, so a call that yields nothing is not
    // repeated on the same index.
    tvdbOpenBlockByIndex(blockCursor++, block, 0);
    const ReadProxy<TvDbBlock> opened(block);
    if (!block)
        return lispNil;
    DataList list;
    list.pair(0, LispCell::string(L"BLOCK"));
    list.text(2, block->name, 255);
    list.integer(70, block->tag);
    list.point(block->basePoint, true);
    list.pair(-2, LispCell::entityName(block->blockId));
    return list.done();
}
