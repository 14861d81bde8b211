// A text is laid out once for what it is made from: its copies, the undo
// step of a move and the texts given a new colour draw the outlines it
// already has, while any edit of what the layout reads lays it out anew.
#include "drawing_data.h"
#include "entity_factory.h"
#include "mtext.h"
#include "pooled_entity.h"
#include "text.h"
#include "undo_ring.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

const GlyphTable* table()
{
    return &glyphTable();
}

bool sameBox(const DrawingRect& a, const DrawingRect& b)
{
    return a.minX == b.minX && a.minY == b.minY && a.maxX == b.maxX && a.maxY == b.maxY;
}

// The text is set away from the origin, so an extent that lost its position would differ from the
// one taken here.
template <class Text>
EntityHandle<Text> placedText(const std::wstring& string)
{
    auto text = makePooledEntity<Text>(string, table(), 0.0f);
    text->setPosition(10.0, 20.0);
    text->updateGrips();
    text->updateExtent();
    return text;
}

// The text an undone MOVE puts back in the drawing.
template <class Text>
EntityHandle<Text> afterAnUndoneMove(const EntityHandle<Text>& text)
{
    EntitySpace space;
    UndoRing ring;
    text->id = space.nextEntityId();
    AddEntity(space, text);
    // The snapshot has to be taken before the move, since it is what undo restores. The id is set
    // before that, because the text is looked up by it afterwards.
    pushEntityUndo(ring, *text, false, table(), 0.0f);
    text->move(5.0, -3.0, ViewContext{});
    text->updateExtent();
    EXPECT_TRUE(ring.undo(space, table(), 0.0f));
    // The text is fetched from the space by its id rather than taken from the argument, so the
    // caller gets whatever object the undo left in the drawing.
    return static_pointer_cast<Text>(space.findEntityPtr(text->id));
}

// What keeps the layout: the text after it shares its outlines and extents.
template <class Text>
void expectKeptLayout(const std::wstring& string)
{
    struct Row {
        const char* name;
        std::function<EntityHandle<mmTextBase>(const EntityHandle<Text>&)> apply;
    };
    const Row rows[] = {
        {"a copy",
         [](const EntityHandle<Text>& text) {
             EntityPtr copy;
             cloneEntity(*text, copy, table(), 0.0f);
             return static_pointer_cast<mmTextBase>(copy);
         }},
        {"a new colour on a dark background",
         [](const EntityHandle<Text>& text) {
             // The colour and the background grey both change here, yet neither is part of the
             // shape, so the new compilation has to reuse the outlines.
             text->setColorRegen(0x0000FF, 0, table(), 0.2f);
             return text;
         }},
        {"moved and compiled again",
         [](const EntityHandle<Text>& text) {
             // Compiling while the text is away from its place shows that the position is no part
             // of the layout. Moving back by the same amounts returns it to exactly (10, 20), so
             // the extents can be compared without a tolerance.
             text->move(5.0, -3.0, ViewContext{});
             text->regenerate(table(), 0.0f);
             text->move(-5.0, 3.0, ViewContext{});
             text->updateExtent();
             return text;
         }},
        {"moved, then the move undone",
         [](const EntityHandle<Text>& text) { return static_pointer_cast<mmTextBase>(afterAnUndoneMove(text)); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const EntityHandle<Text> text = placedText<Text>(string);
        // A copy of the arrays is kept, not a reference: the text may compile its own anew, and
        // the comparison needs the outlines it had at the start.
        const TextOutlineArrays before = text->outlines();
        const DrawingRect extent = text->extent;
        const EntityHandle<mmTextBase> after = row.apply(text);
        ASSERT_TRUE(after);
        EXPECT_TRUE(after->outlines().sharesOutlinesWith(before));
        EXPECT_TRUE(sameBox(after->extent, extent));
    }
}

// What changes the layout: the text lays out anew and its extents move.
template <class Text>
void expectNewLayout(const std::wstring& string, const std::function<void(Text&)>& edit)
{
    const EntityHandle<Text> text = placedText<Text>(string);
    const TextOutlineArrays before = text->outlines();
    const DrawingRect extent = text->extent;
    edit(*text);
    // The edits write plain fields, which lay nothing out by themselves; regenerate has to notice
    // the changed value, and updateExtent then carries the new box into the extents.
    text->regenerate(table(), 0.0f);
    text->updateExtent();
    EXPECT_FALSE(text->outlines().sharesOutlinesWith(before));
    EXPECT_FALSE(sameBox(text->extent, extent));
}

const std::wstring Words = L"Agy %%d wide 1/2 text";

} // namespace

TEST(TextSharedLayout, CopiesRecolouringAndUndoneMovesKeepTheLayoutWhileEditsLayItOutAnew)
{
    expectKeptLayout<mmText>(Words);
    expectKeptLayout<mmMText>(L"Agy wide\\Pa second line of the text");

    struct TextRow {
        const char* name;
        std::function<void(mmText&)> edit;
    };
    // Each row changes one input of the layout on a freshly made text, so a field left out of the
    // comparison that decides on reuse fails under its own name.
    const TextRow texts[] = {
        {"other characters, as many", [](mmText& t) { t.text = L"Bxq %%p narrow 3/4 word"; }},
        {"height", [](mmText& t) { t.height = 2.0; }},
        {"rotation", [](mmText& t) { t.rotation = 30.0; }},
        {"width factor", [](mmText& t) { t.widthFactor = 0.5; }},
        {"oblique angle", [](mmText& t) { t.obliqueAngle = 20.0; }},
        {"backward", [](mmText& t) { t.backward = true; }},
        {"upside down", [](mmText& t) { t.upsideDown = true; }},
    };
    for (const TextRow& row : texts) {
        SCOPED_TRACE(row.name);
        expectNewLayout<mmText>(Words, row.edit);
    }

    struct MTextRow {
        const char* name;
        std::function<void(mmMText&)> edit;
    };
    const MTextRow mtexts[] = {
        {"other characters, as many", [](mmMText& t) { t.text = L"Bxq narrow\\Pb first word on the line"; }},
        {"height", [](mmMText& t) { t.height = 2.0; }},
        {"rotation", [](mmMText& t) { t.rotation = 30.0; }},
        {"reference width", [](mmMText& t) { t.referenceWidth = 8.0; }},
        {"attachment", [](mmMText& t) { t.attachment = 9; }},
        {"line spacing factor", [](mmMText& t) { t.fileGroups.lineSpacingFactor = 2.0; }},
        {"width factor", [](mmMText& t) { t.widthFactor = 0.5; }},
    };
    for (const MTextRow& row : mtexts) {
        SCOPED_TRACE(row.name);
        expectNewLayout<mmMText>(L"Agy wide\\Pa second line of the text", row.edit);
    }
}

namespace {

// A copy and both sides of an undone move share the string's storage; an
// edit of one gives it its own and leaves the other as it was.
template <class Text>
void expectSharedString(const std::wstring& string)
{
    const EntityHandle<Text> text = placedText<Text>(string);
    EntityPtr copied;
    cloneEntity(*text, copied, table(), 0.0f);
    const auto copy = static_pointer_cast<Text>(copied);
    EXPECT_TRUE(copy->text.sharesStorageWith(text->text));

    // The move and its undo run on the source after the copy was made, so the string has to stay
    // shared through the snapshot as well as through the clone.
    const EntityHandle<Text> restored = afterAnUndoneMove(text);
    EXPECT_TRUE(restored->text.sharesStorageWith(copy->text));

    // Editing one sharer has to detach it alone: the restored text keeps its characters, and the
    // copy no longer shares its outlines.
    copy->setText(string + L"!", table(), 0.0f);
    EXPECT_FALSE(copy->text.sharesStorageWith(restored->text));
    EXPECT_EQ(restored->text, string);
    EXPECT_FALSE(copy->outlines().sharesOutlinesWith(restored->outlines()));
}

} // namespace

TEST(TextSharedLayout, CopiesShareTheStringUntilOneIsEdited)
{
    expectSharedString<mmText>(Words);
    expectSharedString<mmMText>(L"Agy wide\\Pa second line of the text");
}

TEST(TextSharedLayout, AStringOfTheSameLengthIsComparedByItsCharacters)
{
    const std::wstring before = L"Wide %%d text, line";
    const std::wstring after = L"Wide %%d text, ling"; // one character apart
    struct Row {
        const char* name;
        std::wstring string;
        bool sameKey;
    };
    const Row rows[] = {
        {"the same characters in storage of their own", before, true},
        {"one character apart", after, false},
    };
    // Apart from the scale the layout keeps its defaults and serves both keys, so the string is
    // all that can make them differ.
    TextLayout layout;
    layout.scale = textScale(*table(), 2.5);
    const TextShapeKey key = textShapeKey(*table(), TextString(before), layout);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TextString string(row.string);
        // The row's string has storage of its own even when the characters agree, so equal keys in
        // the first row can come only from comparing characters, not from a shared pointer.
        EXPECT_FALSE(string.sharesStorageWith(key.text));
        EXPECT_EQ(textShapeKey(*table(), string, layout) == key, row.sameKey);
    }

    // A text given the other string draws and measures that string.
    const EntityHandle<mmText> text = placedText<mmText>(before);
    // The text already has a layout for a string of equal length. Its boxes are compared with
    // those of a text built from the new string, and must differ from those of the old one, which
    // a wrongly reused layout would still show.
    text->setText(after, table(), 0.0f);
    const EntityHandle<mmText> fresh = placedText<mmText>(after);
    EXPECT_TRUE(sameBox(text->glyphBox, fresh->glyphBox));
    EXPECT_FALSE(sameBox(text->glyphBox, placedText<mmText>(before)->glyphBox));
    // The counts must agree before the loop, which reads both texts by the same index.
    ASSERT_EQ(text->outlines().chunkCount(), fresh->outlines().chunkCount());
    for (std::size_t i = 0; i < fresh->outlines().chunkCount(); ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(text->outlines().chunkBox(i)[k], fresh->outlines().chunkBox(i)[k]);
}
