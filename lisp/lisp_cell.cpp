#include "lisp_cell.h"

#include "lisp_environment.h"

#include <cstring>
#include <cwchar>
#include <functional>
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

const wchar_t* LispText::c_str() const noexcept
{
    return block_ ? block_->chars : L"";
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

LispList::LispList(std::vector<LispCell> items)
{
    if (items.empty())
        return;
    block_ = new Block;
    block_->items = std::move(items);
}

LispList::LispList(std::initializer_list<LispCell> items) : LispList(std::vector<LispCell>(items)) {}

LispList::LispList(const LispList& other) noexcept : block_(other.block_)
{
    if (block_)
        lispRetain(block_);
}

LispList& LispList::operator=(const LispList& other) noexcept
{
    LispList copy(other);
    std::swap(block_, copy.block_);
    return *this;
}

LispList& LispList::operator=(LispList&& other) noexcept
{
    std::swap(block_, other.block_);
    return *this;
}

LispList::~LispList()
{
    if (block_)
        lispRelease(block_);
}

std::vector<LispCell>& LispList::edit()
{
    if (!block_) {
        block_ = new Block;
    } else if (block_->references.load(std::memory_order_acquire) != 1) {
        Block* copy = new Block;
        copy->items = block_->items;
        lispRelease(block_);
        block_ = copy;
    }
    return block_->items;
}

void LispList::push_back(LispCell cell)
{
    edit().push_back(std::move(cell));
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
    if (environment_)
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
