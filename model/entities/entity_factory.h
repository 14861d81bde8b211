#pragma once

#include "object.h"

#include <memory>

// The entity classes by type code. Each class enters itself through its own
// register function (registerLineEntity and so on), which
// registerModelEntities calls; the factory runs that once on first use, so
// callers never register by hand. A type code without an entry has no class:
// creating or cloning it gives nullptr.
struct EntityClass {
    int typeCode = 0;
    // A new entity in its constructor's state.
    std::unique_ptr<mmObject> (*create)() = nullptr;
    // The class's assign: copies the source's whole state into the target
    // (both of this class). Text-like classes rebuild their display data with
    // the glyph table and grey level; the others ignore them.
    void (*assign)(mmObject& target, const mmObject& source, const GlyphTable* glyphs, float greyLevel) = nullptr;
    // Extra steps after the assign, in cloneEntity and in copyEntity; either
    // may be null.
    void (*afterClone)(mmObject& entity, const GlyphTable* glyphs, float greyLevel) = nullptr;
    void (*afterCopy)(mmObject& entity, const GlyphTable* glyphs, float greyLevel) = nullptr;
};

// Enters or replaces a class. False when the entry lacks a create or an
// assign operation.
bool registerEntityClass(const EntityClass& entry);
// The class of a type code, or nullptr.
const EntityClass* findEntityClass(int typeCode);

// A new entity of the class, or nullptr for a code without a class.
std::unique_ptr<mmObject> createEntity(int typeCode);

// An independent copy of source (same id and erased flag, not selected) in
// out; out becomes empty when the source's class has no entry.
void cloneEntity(const mmObject& source, EntityPtr& out, const GlyphTable* glyphs,
                 float greyLevel);
// cloneEntity with the view's glyph table and grey level.
void cloneEntityForView(const mmObject& source, EntityPtr& out, const ViewContext& view);

// Overwrites target with the state of source, a source of the same class:
// empties the target's vertices and grips, assigns, runs the class's extra
// step and clears the selected flag. False, with the target untouched, for a
// null target or a source of another type; false after emptying the lists
// when the type has no class.
bool copyEntity(const EntityPtr& target, const mmObject& source, const GlyphTable* glyphs,
                float greyLevel);
