#include "dxf_block_budget.h"

#include "block.h"
#include "utf8_text.h"

#include <algorithm>

void DxfBlockBudget::Cut::add(const std::wstring& name)
{
    if (count++ == 0)
        firstBlock = name;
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

bool DxfBlockBudget::admit(const mmBlock* into, const mmBlock& inserted)
{
    const Expansion inner = expansionOf(inserted);
    const std::size_t size = expandedSize(inserted);
    if (into && inner.depth + 1 > kDxfMaxBlockNesting) {
        tooDeep_.add(inserted.name);
        return false;
    }
    if (into && expandedSize(*into) + 1 + size > kDxfMaxBlockEntities) {
        tooLarge_.add(inserted.name);
        return false;
    }
    if (copies_ + size > kDxfMaxExpandedEntities) {
        tooMany_.add(inserted.name);
        return false;
    }
    copies_ += size;
    if (into) {
        Expansion& outer = blocks_[into];
        outer.depth = std::max(outer.depth, inner.depth + 1);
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
    note(tooDeep_, "nested more than " + std::to_string(kDxfMaxBlockNesting) + " deep");
    note(tooLarge_, "making a block of more than " + std::to_string(kDxfMaxBlockEntities) + " entities");
    note(tooMany_, "beyond " + std::to_string(kDxfMaxExpandedEntities) + " entities in references");
}
