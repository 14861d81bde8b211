/*
 * Implements the shared storage behind Lisp values: text blocks, list blocks, handles to
 * environments, and the functions that make cells. List blocks and environments are freed through
 * one queue per thread, while text blocks, which refer to nothing else, are freed on the spot.
 * List operations share existing storage where they can, claiming spare room with an atomic
 * exchange so that only one list gets it, and otherwise fill a new block. Text and list blocks
 * report their bytes to the memory accounting when made and must give back the same number when
 * destroyed.
 */
#include "lisp_cell.h"

#include "lisp_environment.h"
#include "lisp_memory.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <stdexcept>
#include <mutex>
#include <unordered_set>
#include <new>

#include <sys/mman.h>

// ---- reference counting with queued destruction ----

namespace {

// Nodes whose count reached zero, linked through nextDead. Each thread has its own queue, so it
// needs no lock.
thread_local LispNode* deadNodes = nullptr;
// True while a lispRelease lower on this thread's stack is emptying the queue.
thread_local bool freeingNodes = false;

} // namespace

void lispRetain(LispNode* node) noexcept
{
    // Relaxed order is enough because the caller already holds a reference, so the node cannot be
    // freed meanwhile.
    node->references.fetch_add(1, std::memory_order_relaxed);
}

void lispRelease(LispNode* node) noexcept
{
    // Release order publishes this thread's use of the node, and acquire order lets the thread
    // that drops the last reference see all of it before destroying.
    if (node->references.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    node->nextDead = deadNodes;
    deadNodes = node;
    // Deleting a node releases what it refers to and so comes back here. The inner call only
    // queues its node and leaves the deletion to the outer loop, which keeps the stack flat.
    if (freeingNodes)
        return;
    freeingNodes = true;
    while (LispNode* dead = deadNodes) {
        // Unlink before deleting: the delete frees the link and may push further nodes onto the
        // queue.
        deadNodes = dead->nextDead;
        delete dead;
    }
    freeingNodes = false;
}

// ---- LispText ----

LispText::LispText(std::wstring_view text)
{
    if (text.empty())
        return;
    // Block already holds one character, which leaves the place for the terminating zero.
    const std::size_t bytes = sizeof(Block) + text.size() * sizeof(wchar_t);
    lispMemoryTake(bytes);
    void* memory = nullptr;
    try {
        memory = ::operator new(bytes);
    } catch (...) {
        // The bytes were counted before the allocation, so a failure has to take them off again.
        lispMemoryGiveBack(bytes);
        throw;
    }
    block_ = new (memory) Block;
    block_->size = text.size();
    // Zero is the empty text's hash.
    block_->hash = std::hash<std::wstring_view>()(text) | 1u;
    std::wmemcpy(block_->chars, text.data(), text.size());
    block_->chars[text.size()] = L'\0';
}

LispText::LispText(const LispText& other) noexcept : block_(other.block_)
{
    if (block_)
        block_->references.fetch_add(1, std::memory_order_relaxed);
}

LispText& LispText::operator=(const LispText& other) noexcept
{
    // The copy takes its reference before the old block is let go, so assigning a text to itself
    // is harmless.
    LispText copy(other);
    std::swap(block_, copy.block_);
    return *this;
}

LispText& LispText::operator=(LispText&& other) noexcept
{
    std::swap(block_, other.block_);
    return *this;
}

LispText::~LispText()
{
    if (block_ && block_->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        // The size must be read before the block is destroyed, and the sum must match the one in
        // the constructor.
        lispMemoryGiveBack(sizeof(Block) + block_->size * sizeof(wchar_t));
        block_->~Block();
        ::operator delete(block_);
    }
}

// Looks the name up in a set shared by all threads and returns the stored text, so equal names
// share one block. Entries are never removed and the set is never deleted, so a name stays valid
// even while static objects are destroyed at exit.
LispText lispName(std::wstring_view name)
{
    static std::mutex guard;
    static std::unordered_set<LispText, LispTextHash>* names = new std::unordered_set<LispText, LispTextHash>;
    const LispText text(name);
    std::lock_guard lock(guard);
    return *names->insert(text).first;
}

// ---- LispList ----

LispList::Block* LispList::Block::create(std::size_t capacity, std::size_t front, bool filled)
{
    // The cells begin right behind the header, so its size must be a multiple of their alignment.
    static_assert(alignof(LispCell) <= alignof(std::max_align_t) && sizeof(Block) % alignof(LispCell) == 0);
    if (capacity > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("list too long");
    constexpr std::size_t largePage = std::size_t(2) << 20;
    const std::size_t bytes = sizeof(Block) + capacity * sizeof(LispCell);
    lispMemoryTake(bytes);
    void* memory = nullptr;
    if (filled && bytes >= largePage) {
        // The size is rounded up to a multiple of the alignment, for example 3 MiB to 4 MiB. The
        // accounting still uses the unrounded bytes, which is what the destructor can work out
        // from the capacity.
        const std::size_t rounded = (bytes + largePage - 1) / largePage * largePage;
        memory = std::aligned_alloc(largePage, rounded);
        if (memory)
            madvise(memory, rounded, MADV_HUGEPAGE); // only advice: small pages work as well
    } else {
        memory = std::malloc(bytes);
    }
    if (!memory) {
        lispMemoryGiveBack(bytes);
        throw std::bad_alloc();
    }
    Block* block = new (memory) Block;
    block->capacity = static_cast<std::uint32_t>(capacity);
    block->front.store(static_cast<std::uint32_t>(front), std::memory_order_relaxed);
    // With front equal to used the block holds no cells yet. Whoever fills it must move these
    // bounds, or the destructor will skip the cells.
    block->used.store(static_cast<std::uint32_t>(front), std::memory_order_relaxed);
    return block;
}

void LispList::Block::operator delete(void* memory)
{
    // Matches both malloc and aligned_alloc in create. Deleting through LispNode ends up here
    // because its destructor is virtual.
    std::free(memory);
}

LispList::Block::~Block()
{
    lispMemoryGiveBack(sizeof(Block) + std::size_t(capacity) * sizeof(LispCell));
    LispCell* cell = cells();
    // Places outside this range are raw memory and must not be destroyed. The rest list goes after
    // this body, as a member, and its block joins the queue.
    for (std::uint32_t i = front.load(std::memory_order_acquire), n = used.load(std::memory_order_acquire); i < n; ++i)
        cell[i].~LispCell();
}

namespace {

std::uint32_t checkedLength(std::size_t length)
{
    if (length > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("list too long");
    return static_cast<std::uint32_t>(length);
}

// Room left before the cells of new storage put in front of a rest. A list
// grown by CONS fills its storage to the start: the room doubles the stretch,
// up to a bound, so a long list is a few stretches walked at full speed. A
// list that another took the place before (a branch), and one made whole,
// get little room, so that many lists built on one waste no memory.
constexpr std::size_t largestFrontRoom = std::size_t(1) << 16;

// A stretch of 1 grown to its start gets room for 4 more cells, one of 10 gets 20, and one of
// 40000 gets the bound of 65536. Any other rest gets 2.
std::size_t frontRoomBefore(std::size_t restStretch, bool restGrownToItsStart)
{
    return restGrownToItsStart ? std::clamp<std::size_t>(2 * restStretch, 4, largestFrontRoom) : 2;
}

// A list this short is copied into new storage rather than chained to, so
// that small lists (points, data pairs) stay in one stretch.
constexpr std::size_t copiedRestLength = 8;

} // namespace

// Takes over a reference the caller already holds. For a block that other lists use, call
// lispRetain first; a new block arrives with its count of one.
LispList::LispList(Block* block, std::uint32_t offset, std::uint32_t length) noexcept
    : block_(block), offset_(offset), length_(length)
{
}

LispList::LispList(std::vector<LispCell> items)
{
    if (items.empty())
        return;
    length_ = checkedLength(items.size());
    // The capacity fits exactly, with no spare room at either end, so the first CONS or append
    // onto this list needs other storage.
    block_ = Block::create(items.size(), 0, true);
    for (std::size_t i = 0; i < items.size(); ++i)
        new (block_->cells() + i) LispCell(std::move(items[i]));
    block_->used.store(length_, std::memory_order_release);
}

LispList::LispList(std::initializer_list<LispCell> items) : LispList(std::vector<LispCell>(items)) {}

LispList::LispList(const LispList& other) noexcept
    : block_(other.block_), offset_(other.offset_), length_(other.length_)
{
    if (block_)
        lispRetain(block_);
}

LispList::LispList(LispList&& other) noexcept
    : block_(other.block_), offset_(other.offset_), length_(other.length_)
{
    other.block_ = nullptr;
    other.offset_ = other.length_ = 0;
}

LispList& LispList::operator=(const LispList& other) noexcept
{
    LispList copy(other);
    return *this = std::move(copy);
}

LispList& LispList::operator=(LispList&& other) noexcept
{
    // The old storage moves into the other list and is released when that one is destroyed or
    // reassigned.
    std::swap(block_, other.block_);
    std::swap(offset_, other.offset_);
    std::swap(length_, other.length_);
    return *this;
}

LispList::~LispList()
{
    if (block_)
        lispRelease(block_);
}

// The index must be below the length, as nothing here checks it. With stretches of 3 and 5 cells,
// index 4 becomes index 1 of the second stretch.
const LispCell& LispList::atSlow(std::size_t index) const noexcept
{
    const LispList* list = this;
    for (std::size_t stretch = list->stretchLength(); index >= stretch; stretch = list->stretchLength()) {
        index -= stretch;
        list = &list->block_->rest;
    }
    return list->block_->cells()[list->offset_ + index];
}

LispList LispList::tail(std::size_t from) const noexcept
{
    if (from >= length_)
        return LispList();
    const LispList* list = this;
    for (std::size_t stretch = list->stretchLength(); from >= stretch; stretch = list->stretchLength()) {
        from -= stretch;
        list = &list->block_->rest;
    }
    // Only the block that holds the first wanted cell is retained, so the result does not keep
    // earlier stretches alive. That list's length already includes everything after it.
    lispRetain(list->block_);
    return LispList(list->block_, list->offset_ + static_cast<std::uint32_t>(from),
                    list->length_ - static_cast<std::uint32_t>(from));
}

// Every block along the chain must have a count of one. An empty list has no storage and answers
// false.
bool LispList::ownsStorageAlone() const noexcept
{
    if (!block_)
        return false;
    for (const LispList* list = this; list->block_; list = &list->block_->rest)
        if (list->block_->references.load(std::memory_order_acquire) != 1)
            return false;
    return true;
}

// Puts count cells, copied by fill(destination), in front of the rest: in the
// spare room before it when the rest starts where its storage's cells start,
// else in new storage that goes on with the rest (or holds a copy of a short
// rest). Copying a cell never throws, so claimed room is always filled.
template <class Fill>
LispList LispList::inFrontOf(const LispList& rest, std::size_t count, Fill fill)
{
    const std::uint32_t total = checkedLength(std::size_t(rest.length_) + count);
    if (rest.block_) {
        std::uint32_t expected = rest.offset_;
        // This wraps around when there is too little room, but the comparison below then fails
        // before the value is used.
        const auto start = static_cast<std::uint32_t>(rest.offset_ - count);
        // The exchange succeeds only while this rest still begins at the block's first cell. If
        // two lists are built on one rest at offset 5, the first moves front to 4, and the second
        // finds 4 instead of 5 and goes on to new storage.
        if (rest.offset_ >= count
            && rest.block_->front.compare_exchange_strong(expected, start, std::memory_order_acq_rel)) {
            fill(rest.block_->cells() + start);
            lispRetain(rest.block_);
            return LispList(rest.block_, start, total);
        }
    }
    // In a CONS loop from the empty list, the first block holds 1 cell, the second 6 and the third
    // 19, each copying the short rest. The next CONS finds 19 elements, more than the limit, so it
    // stores 1 cell behind room for 38 and chains to the old list.
    const bool copyRest = rest.length_ <= copiedRestLength;
    const std::size_t stored = copyRest ? total : count;
    const bool grownToItsStart = rest.block_ && rest.block_->growsAtFront && rest.offset_ == 0;
    // A list of one (CONS onto the empty list) is often all there will be.
    const std::size_t room = rest.block_ ? frontRoomBefore(rest.stretchLength(), grownToItsStart) : 0;
    Block* block = Block::create(room + stored, room, grownToItsStart);
    block->growsAtFront = true;
    LispCell* cell = block->cells() + room;
    fill(cell);
    if (copyRest) {
        cell += count;
        for (const LispCell& element : rest)
            new (cell++) LispCell(element);
    } else {
        block->rest = rest;
    }
    // The cells reach the end of the block, as stretchLength requires when a rest follows. It also
    // means that no append can claim room here.
    block->used.store(block->capacity, std::memory_order_release);
    return LispList(block, static_cast<std::uint32_t>(room), total);
}

LispList LispList::prepended(const LispCell& first) const
{
    return inFrontOf(*this, 1, [&](LispCell* destination) { new (destination) LispCell(first); });
}

LispList LispList::reversed() const
{
    if (empty())
        return LispList();
    // Lists can only be walked forward, so the block is filled from its end: for (a b c), a goes
    // to place 2, b to 1 and c to 0.
    Block* block = Block::create(length_, length_, true);
    for (const LispCell& element : *this) {
        const std::uint32_t front = block->front.load(std::memory_order_relaxed) - 1;
        new (block->cells() + front) LispCell(element);
        block->front.store(front, std::memory_order_relaxed);
    }
    block->used.store(length_, std::memory_order_release);
    return LispList(block, 0, length_);
}

LispList LispList::appended(const LispList& more) const
{
    if (more.empty())
        return *this;
    if (empty())
        return more;
    if (length_ < more.length_) {
        // The longer list is shared, as with CONS.
        return inFrontOf(more, length_, [&](LispCell* destination) {
            for (const LispCell& element : *this)
                new (destination++) LispCell(element);
        });
    }
    const std::uint32_t total = checkedLength(std::size_t(length_) + more.length_);
    // A block that goes on with a rest has no room after its cells, because the next element is
    // already the first of the rest.
    if (!block_->rest.block_) {
        // Claim the spare room after this list when nothing else was stored there.
        const std::uint32_t end = offset_ + length_;
        std::uint32_t expected = end;
        // Used equals this list's end only if no other list has stored cells behind it. The sum is
        // compared as size_t, so it cannot wrap.
        if (std::size_t(end) + more.length_ <= block_->capacity
            && block_->used.compare_exchange_strong(expected, end + more.length_, std::memory_order_acq_rel)) {
            LispCell* cell = block_->cells() + end;
            for (const LispCell& element : more)
                new (cell++) LispCell(element);
            lispRetain(block_);
            return LispList(block_, offset_, total);
        }
    }
    // New storage with as much room again for the lists that grow from it.
    Block* block = Block::create(std::size_t(total) * 2, 0);
    LispCell* cell = block->cells();
    for (const LispCell& element : *this)
        new (cell++) LispCell(element);
    for (const LispCell& element : more)
        new (cell++) LispCell(element);
    // Only half of the places count as used: 20 and 10 elements give 60 places with 30 used, so
    // later appends of up to 30 elements can go in place.
    block->used.store(total, std::memory_order_release);
    return LispList(block, 0, total);
}

// ---- LispEnvironmentRef ----

LispEnvironmentRef::LispEnvironmentRef(LispEnvironment* environment) noexcept : environment_(environment)
{
    if (environment_)
        lispRetain(environment_);
}

// A new environment starts with a count of one, which this handle takes over. Retaining it again
// would leave a reference that nobody releases.
LispEnvironmentRef LispEnvironmentRef::adopt(LispEnvironment* environment) noexcept
{
    LispEnvironmentRef ref;
    ref.environment_ = environment;
    return ref;
}

LispEnvironmentRef::LispEnvironmentRef(const LispEnvironmentRef& other) noexcept : LispEnvironmentRef(other.environment_) {}

LispEnvironmentRef& LispEnvironmentRef::operator=(const LispEnvironmentRef& other) noexcept
{
    LispEnvironmentRef copy(other);
    std::swap(environment_, copy.environment_);
    return *this;
}

LispEnvironmentRef& LispEnvironmentRef::operator=(LispEnvironmentRef&& other) noexcept
{
    std::swap(environment_, other.environment_);
    return *this;
}

LispEnvironmentRef::~LispEnvironmentRef()
{
    if (!environment_)
        return;
    // A closure stored in its own environment keeps that environment's count above zero. When such
    // closures and this handle hold the only references left, the bindings are dropped first, so
    // that the release below can free it.
    if (environment_->outlivedCall())
        environment_->dropIfOnlySelfReferenced(1);
    lispRelease(environment_);
}

// ---- LispCell ----

LispCell LispCell::integerValue(std::int32_t value)
{
    LispCell cell(LispCellType::Integer, LispText());
    cell.integer = value;
    return cell;
}

LispCell LispCell::realValue(double value)
{
    LispCell cell(LispCellType::Real, LispText());
    cell.real = value;
    return cell;
}

LispCell LispCell::listValue(LispList elements)
{
    LispCell cell(LispCellType::List, LispText());
    cell.list = std::move(elements);
    return cell;
}

LispCell LispCell::procValue(LispBuiltin function)
{
    LispCell cell(LispCellType::Proc, LispText());
    cell.proc = function;
    return cell;
}

LispCell LispCell::entityName(std::int32_t objectId)
{
    // The id is kept as decimal text, 42 as "42", and the integer field stays 0.
    return LispCell(LispCellType::EntityName, LispText(std::to_wstring(objectId)));
}

LispCell LispCell::selectionSet(std::int32_t number)
{
    return LispCell(LispCellType::SelectionSet, LispText(std::to_wstring(number)));
}

// These texts do not come from lispName, so comparing them with an interned name goes by hash and
// contents rather than by address.
const LispCell lispNil(LispCellType::Symbol, L"nil");
const LispCell lispTrue(LispCellType::Symbol, L"T");
const LispCell lispDot(LispCellType::Symbol, L".");

bool lispIsNil(const LispCell& cell) noexcept
{
    // Only the text counts. Cells from integerValue, realValue and listValue have an empty text,
    // so 0 and an empty list are not nil here.
    return cell.text.view() == L"nil";
}

bool lispIsPair(const LispCell& cell) noexcept
{
    // The size is tested first because indexing reads the block, which an empty list does not
    // have.
    return cell.list.size() == 3 && cell.list[1].text.view() == L".";
}
