#include "lisp_cell.h"

#include "lisp_environment.h"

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

// ---- reference counting with queued destruction ----

namespace {

thread_local LispNode* deadNodes = nullptr;
thread_local bool freeingNodes = false;

} // namespace

void lispRetain(LispNode* node) noexcept
{
    node->references.fetch_add(1, std::memory_order_relaxed);
}

void lispRelease(LispNode* node) noexcept
{
    if (node->references.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    node->nextDead = deadNodes;
    deadNodes = node;
    if (freeingNodes)
        return;
    freeingNodes = true;
    while (LispNode* dead = deadNodes) {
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
    void* memory = ::operator new(sizeof(Block) + text.size() * sizeof(wchar_t));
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
        block_->~Block();
        ::operator delete(block_);
    }
}

LispText lispName(std::wstring_view name)
{
    static std::mutex guard;
    static std::unordered_set<LispText, LispTextHash>* names = new std::unordered_set<LispText, LispTextHash>;
    const LispText text(name);
    std::lock_guard lock(guard);
    return *names->insert(text).first;
}

// ---- LispList ----

LispList::Block* LispList::Block::create(std::size_t capacity)
{
    static_assert(alignof(LispCell) <= alignof(std::max_align_t) && sizeof(Block) % alignof(LispCell) == 0);
    void* memory = ::operator new(sizeof(Block) + capacity * sizeof(LispCell));
    Block* block = new (memory) Block;
    block->capacity = capacity;
    return block;
}

LispList::Block::~Block()
{
    LispCell* cell = cells();
    for (std::size_t i = 0, n = used.load(std::memory_order_acquire); i < n; ++i)
        cell[i].~LispCell();
}

namespace {

std::uint32_t checkedLength(std::size_t length)
{
    if (length > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("list too long");
    return static_cast<std::uint32_t>(length);
}

} // namespace

LispList::LispList(Block* block, std::uint32_t offset, std::uint32_t length) noexcept
    : block_(block), offset_(offset), length_(length)
{
}

LispList::LispList(std::vector<LispCell> items)
{
    if (items.empty())
        return;
    length_ = checkedLength(items.size());
    block_ = Block::create(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        new (block_->cells() + i) LispCell(std::move(items[i]));
    block_->used.store(items.size(), std::memory_order_release);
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

LispList LispList::tail(std::size_t from) const noexcept
{
    if (from >= length_)
        return LispList();
    lispRetain(block_);
    return LispList(block_, offset_ + static_cast<std::uint32_t>(from), length_ - static_cast<std::uint32_t>(from));
}

LispList LispList::appended(std::span<const LispCell> more) const
{
    if (more.empty())
        return *this;
    const std::uint32_t total = checkedLength(std::size_t(length_) + more.size());
    if (block_) {
        // Claim the spare room after this list when nothing else was stored there.
        const std::size_t end = std::size_t(offset_) + length_;
        std::size_t expected = end;
        if (end + more.size() <= block_->capacity
            && block_->used.compare_exchange_strong(expected, end + more.size(), std::memory_order_acq_rel)) {
            for (std::size_t i = 0; i < more.size(); ++i)
                new (block_->cells() + end + i) LispCell(more[i]);
            lispRetain(block_);
            return LispList(block_, offset_, total);
        }
    }
    // New storage with as much room again for the lists that grow from it.
    Block* block = Block::create(std::max<std::size_t>(std::size_t(total) * 2, 4));
    LispCell* cell = block->cells();
    for (const LispCell& element : items())
        new (cell++) LispCell(element);
    for (const LispCell& element : more)
        new (cell++) LispCell(element);
    block->used.store(total, std::memory_order_release);
    return LispList(block, 0, total);
}

// ---- LispEnvironmentRef ----

LispEnvironmentRef::LispEnvironmentRef(LispEnvironment* environment) noexcept : environment_(environment)
{
    if (environment_)
        lispRetain(environment_);
}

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
    return LispCell(LispCellType::EntityName, LispText(std::to_wstring(objectId)));
}

LispCell LispCell::selectionSet(std::int32_t number)
{
    return LispCell(LispCellType::SelectionSet, LispText(std::to_wstring(number)));
}

const LispCell lispNil(LispCellType::Symbol, L"nil");
const LispCell lispTrue(LispCellType::Symbol, L"T");
const LispCell lispDot(LispCellType::Symbol, L".");

bool lispIsNil(const LispCell& cell) noexcept
{
    return cell.text.view() == L"nil";
}

bool lispIsPair(const LispCell& cell) noexcept
{
    return cell.list.size() == 3 && cell.list[1].text.view() == L".";
}
