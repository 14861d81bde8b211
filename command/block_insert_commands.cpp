// BLOCK (5121): a block definition from selected objects, its base point
// and its name; INSERT (5131): a reference to a block by name or from the
// insert-block dialog, at a typed, chosen or picked point.
#include "app_state.h"
#include "block.h"
#include "block_definition_step.h"
#include "block_from_selection.h"
#include "block_ref.h"
#include "command_dialogs.h"
#include "command_line.h"
#include "command_registry.h"
#include "drawing_data.h"
#include "drawing_steps.h"
#include "insertable_blocks.h"
#include "my_view.h"
#include "view_frame.h"

#include <unordered_set>
#include <vector>

namespace {

constexpr const wchar_t* BlockHoldsItselfMessage = L"Error: The block holds a reference to itself and cannot be inserted!";

// Another block of the map already has the name, compared ignoring case as
// INSERT, PURGE and drawing files compare block names. An empty name counts
// as taken: the block being named has it.
bool blockNameTaken(const BlockMap& blocks, const mmBlock& block, const std::wstring& name)
{
    if (name.empty())
        return true;
    for (const auto& [id, other] : blocks) {
        if (other && other.get() != &block && blockNamesEqualIgnoringCase(other->name, name))
            return true;
    }
    return false;
}

void nameBlock(CommandContext& ctx, std::wstring& text, mmBlock& block)
{
    CMyView& view = ctx.view;
    EntitySpace* space = view.activeSpace();
    if (space && !blockNameTaken(space->blocks, block, text)) {
        block.name = text;
        view.regenDisplayLists = true;
        auto found = space->blocks.find(block.blockId);
        if (found != space->blocks.end()) {
            if (view.drawing)
                pushBlockDefinitionStep(view.drawing->undo, space->blocks, found->second);
            if (view.frame)
                view.frame->addBlockToExplorer(found->second);
        }
    } else {
        ctx.message(BlockNameExistsMessage);
        if (space)
            removeBlock(*space, block.blockId);
    }
    appState().tempBlock = nullptr;
    text.clear();
    view.endCommand();
    view.requestRegen();
}

void blockStep(CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    mmBlock* block = appState().tempBlock;
    if (!block)
        return;
    switch (view.commandStep) {
    case 1:
        view.clearSelectionFlag();
        view.commandStep = 2;
        view.inputMode = 1;
        ctx.setPrompt(L"Specify block base point: ");
        repaintView(view);
        break;
    case 2:
        if (!picked) {
            // A word or a bare Enter would leave the block empty: asked again.
            mmPoint point;
            if (!takeTypedPoint(ctx, text, PointForm::Full, point))
                return;
            view.lastPoint = mmPoint(point.x, point.y, 0.0);
            block->basePoint = point;
        }
        copySelectionToBlock(view, *block);
        view.commandStep = 3;
        ctx.setPrompt(L"Specify block name: ");
        // A name may hold blanks: only Enter ends it.
        ctx.line.textMode = true;
        break;
    case 3:
        nameBlock(ctx, text, *block);
        return;
    default:
        return;
    }
    text.clear();
}

// ---- INSERT -----------------------------------------------------------------

mmBlockRef* insertedReference(CMyView& view)
{
    return view.insertPreview.get();
}

void endInsertWithError(CommandContext& ctx, std::wstring& text, bool looping = false)
{
    CMyView& view = ctx.view;
    text.clear();
    ctx.message(looping ? BlockHoldsItselfMessage : BlockNameUnknownMessage);
    appState().tempEntity = nullptr;
    view.insertPreview.reset();
    view.endCommand();
    repaintView(view);
}

// Whether the block holds a reference to itself, at any depth: its copies
// would have no end, and no file could hold it.
bool holdsItself(const DrawingData& drawing, const EntitySpace& space, const mmBlock& block)
{
    std::vector<const mmBlock*> stack{&block};
    std::unordered_set<const mmBlock*> seen;
    while (!stack.empty()) {
        const mmBlock* current = stack.back();
        stack.pop_back();
        for (const auto& entity : current->entities) {
            if (!entity || entity->typeCode != EntityTypeBlockRef)
                continue;
            const mmBlock* inner =
                insertableBlockById(drawing, space, static_cast<const mmBlockRef&>(*entity).blockId);
            if (!inner)
                continue;
            if (inner == &block)
                return true;
            if (seen.insert(inner).second)
                stack.push_back(inner);
        }
    }
    return false;
}

// Binds the reference to the named block; a block that holds itself is
// refused with its own message.
bool bindReference(CommandContext& ctx, mmBlockRef& reference, const std::wstring& name, bool& looping)
{
    CMyView& view = ctx.view;
    EntitySpace* space = view.activeSpace();
    looping = false;
    if (!space || !view.drawing)
        return false;
    // A sheet inserts the drawing's blocks as model space does.
    const mmBlock* block = findInsertableBlock(*view.drawing, *space, name);
    if (block && holdsItself(*view.drawing, *space, *block)) {
        looping = true;
        return false;
    }
    return reference.setBlock(block, view.glyphTable, view.greyLevel);
}

// The reference at the point, added with an undo step; the command ends.
void insertAt(CommandContext& ctx, std::wstring& text, const mmPoint* point)
{
    CMyView& view = ctx.view;
    EntityHandle<mmBlockRef> reference = view.insertPreview;
    EntitySpace* space = view.activeSpace();
    if (reference && space && view.drawing) {
        if (point) {
            reference->setInsertionPoint(point->x, point->y, point->z);
            reference->setScale(1.0, 1.0, view.glyphTable, view.greyLevel);
            reference->setRotation(0.0, false, view.glyphTable, view.greyLevel);
        }
        reference->updateGrips();
        reference->applyLayerProperties(*view.drawing);
        reference->updateExtent();
        reference->id = view.nextEntityId();
        AddEntity(*space, reference);
        pushCreationUndo(ctx, *reference);
    }
    appState().tempEntity = nullptr;
    view.insertPreview.reset();
    text.clear();
    view.endCommand();
    view.requestRegen();
}

void insertStep(CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    mmBlockRef* reference = insertedReference(view);
    if (!reference)
        return;
    if (view.commandStep == 1) {
        view.commandStep = 2;
        ctx.setPrompt(L"Specify point to insert block reference: ");
        bool looping = false;
        if (!text.empty()) {
            if (!bindReference(ctx, *reference, text, looping))
                endInsertWithError(ctx, text, looping);
            else
                text.clear();
            return;
        }
        std::vector<std::wstring> names;
        if (EntitySpace* space = view.activeSpace(); space && view.drawing)
            names = insertableBlockNames(*view.drawing, *space);
        InsertBlockChoice choice;
        if (!commandDialogs().chooseBlockToInsert(names, choice) ||
            !bindReference(ctx, *reference, choice.name, looping)) {
            endInsertWithError(ctx, text, looping);
            return;
        }
        if (choice.onScreen) {
            text.clear();
            return;
        }
        const mmPoint point(choice.x, choice.y, choice.z);
        insertAt(ctx, text, &point);
        return;
    }
    if (view.commandStep != 2)
        return;
    if (picked) {
        insertAt(ctx, text, nullptr);
        return;
    }
    mmPoint point;
    if (!takeTypedPoint(ctx, text, PointForm::Full, point))
        return;
    view.lastPoint = mmPoint(point.x, point.y, 0.0);
    insertAt(ctx, text, &point);
}

} // namespace

void registerBlockInsertCommands(CommandRegistry& registry)
{
    registry.setSteps(5121, blockStep);
    registry.setSteps(5131, insertStep);
}
