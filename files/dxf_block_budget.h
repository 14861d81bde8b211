#pragma once

#include "import_skips.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class mmBlock;

// A block reference holds copies of its block's entities, nested references
// included, so a file can ask for more than any machine holds: blocks nested
// thousands deep, or a few dozen blocks each inserting the next twice. While
// a file is read, each INSERT is weighed before it binds and cut when it
// would pass one of these bounds, which no real drawing reaches.
inline constexpr int kDxfMaxBlockNesting = 64;                      // levels of references in references
inline constexpr std::size_t kDxfMaxBlockEntities = 250'000;        // entities one block expands to
inline constexpr std::size_t kDxfMaxExpandedEntities = 2'000'000;   // copies all references of a read make

// The blocks a read would fill past kDxfMaxBlockEntities through their
// references, foreseen from the block graph before anything is copied: each
// would be cut there anyway, and every reference to it would copy what its
// cut left, over and over in a tree of blocks that double at each level.
// inner[i] names the blocks block i's INSERTs insert, one per INSERT;
// records[i] counts its own entities; order places each block after those
// it inserts, an inner block placed later closing a loop that is cut.
std::vector<bool> blocksPredictedOversized(const std::vector<std::vector<std::size_t>>& inner,
                                           const std::vector<std::size_t>& records,
                                           const std::vector<std::size_t>& order);

class DxfBlockBudget {
public:
    // Whether an INSERT of inserted may bind inside the block into (null: in
    // a space). False, with the INSERT counted as cut, when it would make a
    // block contain itself (into is inserted, or inserted holds into through
    // the references admitted so far), nest deeper than kDxfMaxBlockNesting,
    // make into expand to more than kDxfMaxBlockEntities, or the read's
    // copies pass kDxfMaxExpandedEntities.
    bool admit(const mmBlock* into, const mmBlock& inserted);

    // Counts an INSERT of the named block cut because it closes a loop of
    // blocks that hold each other, found before any was read.
    void cutLoop(const std::wstring& name) { loops_.add(name); }

    // Marks a block the read would fill past kDxfMaxBlockEntities through
    // its references: every INSERT of it is cut as making a block too large.
    void predictCut(const mmBlock& block) { predictedCut_.insert(&block); }

    // "INSERT nested more than 64 deep (first: B9)" and the like, one kind
    // per bound passed, into notRead.
    void report(SkippedKinds& notRead) const;

    // INSERTs cut so far, for any bound.
    std::size_t cutCount() const { return loops_.count + tooDeep_.count + tooLarge_.count + tooMany_.count; }

private:
    struct Expansion {
        int depth = 1;              // levels, the block's own entities being one
        std::size_t nestedCopies = 0; // entities its references hold beyond themselves
    };
    struct Cut {
        std::size_t count = 0;
        std::wstring firstBlock;
        void add(const std::wstring& name);
    };

    Expansion expansionOf(const mmBlock& block) const;
    std::size_t expandedSize(const mmBlock& block) const;
    // Whether from holds to through the references admitted so far.
    bool reaches(const mmBlock& from, const mmBlock* to) const;

    std::unordered_map<const mmBlock*, Expansion> blocks_;
    std::unordered_set<const mmBlock*> predictedCut_;
    // The blocks each block's admitted references name, once each.
    std::unordered_map<const mmBlock*, std::vector<const mmBlock*>> inner_;
    std::size_t copies_ = 0;
    Cut loops_;
    Cut tooDeep_;
    Cut tooLarge_;
    Cut tooMany_;
};
