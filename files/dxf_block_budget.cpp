/*
 * Keeps count of what the references of a drawing being read expand to, and refuses an INSERT that
 * would pass a bound. admit() weighs one INSERT against sums kept per block and adds it to them
 * only after every check has passed. A block's later growth is not carried out to the blocks that
 * already hold it, so an inner block must be complete before another inserts it. Cuts foreseen
 * before the read go into the same tallies, which report() turns into one entry per kind.
 */
#include "dxf_block_budget.h"

#include "block.h"
#include "utf8_text.h"

#include <algorithm>
#include <unordered_set>

void DxfBlockBudget::Cut::add(const std::wstring& name)
{
    if (count++ == 0)
        firstBlock = name;
}

std::vector<bool> blocksPredictedOversized(const std::vector<std::vector<std::size_t>>& inner,
                                           const std::vector<std::size_t>& records,
                                           const std::vector<std::size_t>& order)
{
    // Capping each sum at 2^62 leaves room for the next addition in a 64-bit size_t; blocks that
    // double at each level would otherwise wrap it.
    constexpr std::size_t unbounded = std::size_t{1} << 62;
    std::vector<std::size_t> expanded(inner.size(), 0);
    std::vector<bool> oversized(inner.size(), false);
    std::vector<bool> done(inner.size(), false);
    for (const std::size_t block : order) {
        std::size_t nested = 0;
        // A child not done yet closes a loop and an oversized one is cut, so neither adds copies.
        for (const std::size_t child : inner[block])
            if (done[child] && !oversized[child])
                nested = std::min(unbounded, nested + expanded[child]);
        expanded[block] = std::min(unbounded, records[block] + nested);
        // A block inserting one of 100,000 entities three times expands to 300,003 and is marked;
        // a block with 300,000 entities of its own and no nested copies is not.
        oversized[block] = nested > 0 && expanded[block] > kDxfMaxBlockEntities;
        done[block] = true;
    }
    return oversized;
}

DxfBlockBudget::Expansion DxfBlockBudget::expansionOf(const mmBlock& block) const
{
    const auto found = blocks_.find(&block);
    return found == blocks_.end() ? Expansion{} : found->second;
}

std::size_t DxfBlockBudget::expandedSize(const mmBlock& block) const
{
    return block.entities.size() + expansionOf(block).nestedCopies;
}

bool DxfBlockBudget::reaches(const mmBlock& from, const mmBlock* to) const
{
    // An explicit stack keeps deep nesting off the call stack, and seen lets a shared block be
    // visited once. The start is compared too, so a block inserted into itself counts as reached.
    std::vector<const mmBlock*> stack{&from};
    std::unordered_set<const mmBlock*> seen{&from};
    while (!stack.empty()) {
        const mmBlock* block = stack.back();
        stack.pop_back();
        if (block == to)
            return true;
        const auto found = inner_.find(block);
        if (found == inner_.end())
            continue;
        for (const mmBlock* next : found->second)
            if (seen.insert(next).second)
                stack.push_back(next);
    }
    return false;
}

bool DxfBlockBudget::admit(const mmBlock* into, const mmBlock& inserted)
{
    // A block that would hold itself has no end to its copies: the looping
    // reference is cut, the rest of the loop stays.
    if (predictedCut_.count(&inserted) != 0) {
        tooLarge_.add(inserted.name);
        return false;
    }
    std::vector<const mmBlock*>* named = nullptr;
    if (into) {
        named = &inner_[into];
        // A pair admitted before needs no new search: a later reference that would close a loop
        // through it is refused on its own turn.
        const bool known = std::find(named->begin(), named->end(), &inserted) != named->end();
        if (!known && reaches(inserted, into)) {
            loops_.add(inserted.name);
            return false;
        }
        if (known)
            named = nullptr;
    }
    const Expansion inner = expansionOf(inserted);
    const std::size_t size = expandedSize(inserted);
    if (into && inner.depth + 1 > kDxfMaxBlockNesting) {
        tooDeep_.add(inserted.name);
        return false;
    }
    // The 1 is the INSERT itself, counted besides its copies.
    if (into && expandedSize(*into) + 1 + size > kDxfMaxBlockEntities) {
        tooLarge_.add(inserted.name);
        return false;
    }
    if (copies_ + size > kDxfMaxExpandedEntities) {
        tooMany_.add(inserted.name);
        return false;
    }
    copies_ += size;
    if (named)
        named->push_back(&inserted);
    if (into) {
        Expansion& outer = blocks_[into];
        outer.depth = std::max(outer.depth, inner.depth + 1);
        // Added per INSERT, not per distinct block: a block of 10 entities inserted twice adds 20.
        outer.nestedCopies += size;
    }
    return true;
}

void DxfBlockBudget::report(SkippedKinds& notRead) const
{
    const auto note = [&](const Cut& cut, const std::string& why) {
        if (cut.count > 0)
            notRead.add("INSERT " + why + " (first: " + utf8FromWide(cut.firstBlock) + ")", cut.count);
    };
    note(loops_, "looping back into a block that holds it");
    note(tooDeep_, "nested more than " + std::to_string(kDxfMaxBlockNesting) + " deep");
    note(tooLarge_, "making a block of more than " + std::to_string(kDxfMaxBlockEntities) + " entities");
    note(tooMany_, "beyond " + std::to_string(kDxfMaxExpandedEntities) + " entities in references");
}
