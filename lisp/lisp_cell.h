#pragma once

// Lisp values. A cell is a value: copies are independent. Texts and lists
// live in immutable shared blocks, so copying a cell costs a few reference
// counts however large its list is.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class LispCellType : std::int32_t {
    Symbol = 0,
    Integer = 1,
    Real = 2,
    String = 3,
    List = 4,
    Proc = 5,
    Lambda = 6,
    EntityName = 7,
    SelectionSet = 8,
};

struct LispCell;
class LispEnvironment;

// A built-in function: the evaluated arguments in, a new cell out, nil for
// every failure.
using LispBuiltin = LispCell (*)(std::span<const LispCell> arguments);

// A reference-counted block. A block whose count drops to zero is queued and
// freed by a loop, never by recursion, so a list nested a million deep or a
// long chain of closures is freed without exhausting the stack.
struct LispNode {
    std::atomic<std::uint32_t> references{1};
    LispNode* nextDead = nullptr;
    virtual ~LispNode() = default;
};
void lispRetain(LispNode* node) noexcept;
void lispRelease(LispNode* node) noexcept;

// Immutable wide text, shared between copies; the empty text holds no block.
class LispText {
public:
    LispText() = default;
    LispText(std::wstring_view text);
    LispText(const wchar_t* text) : LispText(std::wstring_view(text)) {}
    LispText(const std::wstring& text) : LispText(std::wstring_view(text)) {}
    LispText(const LispText& other) noexcept;
    LispText(LispText&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    LispText& operator=(const LispText& other) noexcept;
    LispText& operator=(LispText&& other) noexcept;
    ~LispText();

    std::wstring_view view() const noexcept;
    operator std::wstring_view() const noexcept { return view(); }
    std::wstring str() const { return std::wstring(view()); }
    bool empty() const noexcept { return block_ == nullptr; }
    std::size_t size() const noexcept;
    std::size_t hash() const noexcept;

    friend bool operator==(const LispText& a, const LispText& b) noexcept;
    friend bool operator==(const LispText& a, std::wstring_view b) noexcept { return a.view() == b; }

private:
    struct Block {
        std::atomic<std::uint32_t> references{1};
        std::size_t size = 0;
        std::size_t hash = 0;
        wchar_t chars[1];
    };
    Block* block_ = nullptr;
};

inline std::wstring_view LispText::view() const noexcept
{
    return block_ ? std::wstring_view(block_->chars, block_->size) : std::wstring_view();
}

inline std::size_t LispText::size() const noexcept
{
    return block_ ? block_->size : 0;
}

inline std::size_t LispText::hash() const noexcept
{
    return block_ ? block_->hash : 0;
}

inline bool operator==(const LispText& a, const LispText& b) noexcept
{
    if (a.block_ == b.block_)
        return true;
    if (a.hash() != b.hash())
        return false;
    return a.view() == b.view();
}

// The one shared text of a name, so that names compare by address.
LispText lispName(std::wstring_view name);

struct LispTextHash {
    std::size_t operator()(const LispText& text) const noexcept { return text.hash(); }
};

// An ordered list of cells, kept as a chain of stretches of shared,
// immutable storage: the list's first cells in one block, then the list that
// block goes on with. The rest of a list shares its storage; a cell put in
// front of a list (CONS) or elements put after it fill the storage's spare
// room in place when no other list claimed that room first, and otherwise
// new storage goes on with the old list instead of copying it. So building a
// list one element at a time costs the same per element however long it is.
// Cells once stored never change or move while any list refers to them.
class LispList {
public:
    class Iterator;

    LispList() = default;
    LispList(std::vector<LispCell> items);
    LispList(std::initializer_list<LispCell> items);
    LispList(const LispList& other) noexcept;
    LispList(LispList&& other) noexcept;
    LispList& operator=(const LispList& other) noexcept;
    LispList& operator=(LispList&& other) noexcept;
    ~LispList();

    std::size_t size() const noexcept { return length_; }
    bool empty() const noexcept { return length_ == 0; }
    // Quick for the first stretch of storage; further in, each stretch
    // before the index is stepped over.
    const LispCell& operator[](std::size_t index) const noexcept;
    Iterator begin() const noexcept;
    Iterator end() const noexcept;
    const LispCell& back() const noexcept { return (*this)[size() - 1]; }

    // The elements from the index on.
    LispList tail(std::size_t from) const noexcept;
    // This list followed by the other, which is shared rather than copied
    // when it is the longer one.
    LispList appended(const LispList& more) const;
    // The cell followed by this list.
    LispList prepended(const LispCell& first) const;
    // The elements last to first, in storage of their own.
    LispList reversed() const;
    // True when no other list shares any of this one's storage.
    bool ownsStorageAlone() const noexcept;

private:
    struct Block;
    LispList(Block* block, std::uint32_t offset, std::uint32_t length) noexcept;
    // The cells of the list in its first block.
    std::size_t stretchLength() const noexcept;
    const LispCell& atSlow(std::size_t index) const noexcept;
    template <class Fill>
    static LispList inFrontOf(const LispList& rest, std::size_t count, Fill fill);

    Block* block_ = nullptr;
    std::uint32_t offset_ = 0;
    std::uint32_t length_ = 0;
};

// Owning pointer to an environment: a closure keeps the environment it was
// made in alive.
class LispEnvironmentRef {
public:
    LispEnvironmentRef() = default;
    explicit LispEnvironmentRef(LispEnvironment* environment) noexcept; // takes a new reference
    static LispEnvironmentRef adopt(LispEnvironment* environment) noexcept; // takes over the creator's reference
    LispEnvironmentRef(const LispEnvironmentRef& other) noexcept;
    LispEnvironmentRef(LispEnvironmentRef&& other) noexcept : environment_(other.environment_) { other.environment_ = nullptr; }
    LispEnvironmentRef& operator=(const LispEnvironmentRef& other) noexcept;
    LispEnvironmentRef& operator=(LispEnvironmentRef&& other) noexcept;
    ~LispEnvironmentRef();

    LispEnvironment* get() const noexcept { return environment_; }
    LispEnvironment* operator->() const noexcept { return environment_; }
    explicit operator bool() const noexcept { return environment_ != nullptr; }

private:
    LispEnvironment* environment_ = nullptr;
};

struct LispCell {
    LispCellType kind = LispCellType::Symbol;
    std::int32_t integer = 0;
    LispText text;
    double real = 0.0;
    LispList list;
    LispBuiltin proc = nullptr;
    LispEnvironmentRef env;

    LispCell() = default;
    LispCell(LispCellType kind, LispText text) : kind(kind), text(std::move(text)) {}

    static LispCell symbol(std::wstring_view name) { return LispCell(LispCellType::Symbol, lispName(name)); }
    static LispCell string(LispText contents) { return LispCell(LispCellType::String, std::move(contents)); }
    static LispCell integerValue(std::int32_t value);
    static LispCell realValue(double value);
    static LispCell listValue(LispList elements);
    static LispCell procValue(LispBuiltin function);
    static LispCell entityName(std::int32_t objectId);
    static LispCell selectionSet(std::int32_t number);
};

// Cells live in [front, used). A block that goes on with a rest list holds
// its cells at its end and grows only at its front.
struct LispList::Block : LispNode {
    std::uint32_t capacity = 0;
    std::atomic<std::uint32_t> front{0};
    std::atomic<std::uint32_t> used{0};
    // Made to hold cells put in front of a list, as CONS in a loop does.
    bool growsAtFront = false;
    LispList rest;

    LispCell* cells() noexcept { return reinterpret_cast<LispCell*>(this + 1); }
    // Storage that will be filled is taken in large pages when large: a
    // million cells then cost a few page faults instead of thousands.
    static Block* create(std::size_t capacity, std::size_t front, bool filled = false);
    static void operator delete(void* memory);
    ~Block() override;
};

// A forward walk over a list, stretch by stretch.
class LispList::Iterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = LispCell;
    using difference_type = std::ptrdiff_t;
    using pointer = const LispCell*;
    using reference = const LispCell&;

    // The default iterator is the end of every list.
    Iterator() = default;
    reference operator*() const noexcept { return *cell_; }
    pointer operator->() const noexcept { return cell_; }
    Iterator& operator++() noexcept
    {
        ++cell_;
        if (--remaining_ != 0 && cell_ == stretchEnd_)
            enter(*next_);
        return *this;
    }
    Iterator operator++(int) noexcept
    {
        Iterator before = *this;
        ++*this;
        return before;
    }
    // Iterators of one list are equal when as many elements follow them.
    bool operator==(const Iterator& other) const noexcept { return remaining_ == other.remaining_; }

private:
    friend class LispList;
    explicit Iterator(const LispList& list) noexcept
    {
        if (list.length_ != 0)
            enter(list);
    }
    void enter(const LispList& list) noexcept
    {
        cell_ = list.block_->cells() + list.offset_;
        stretchEnd_ = cell_ + list.stretchLength();
        next_ = &list.block_->rest;
        remaining_ = list.length_;
    }

    const LispCell* cell_ = nullptr;
    const LispCell* stretchEnd_ = nullptr;
    const LispList* next_ = nullptr;
    std::size_t remaining_ = 0;
};

inline std::size_t LispList::stretchLength() const noexcept
{
    return block_->rest.block_ ? block_->capacity - offset_ : length_;
}

inline const LispCell& LispList::operator[](std::size_t index) const noexcept
{
    if (!block_->rest.block_ || index < block_->capacity - offset_)
        return block_->cells()[offset_ + index];
    return atSlow(index);
}

inline LispList::Iterator LispList::begin() const noexcept { return Iterator(*this); }
inline LispList::Iterator LispList::end() const noexcept { return Iterator(); }

// The constant cells: nil answers no and reports failure, T answers yes.
extern const LispCell lispNil;
extern const LispCell lispTrue;
extern const LispCell lispDot;

// False exactly when the text is "nil", whatever the kind.
bool lispIsNil(const LispCell& cell) noexcept;
inline LispCell lispAnswer(bool yes) { return yes ? lispTrue : lispNil; }
// A pair is a three-element list whose middle element is the text ".".
bool lispIsPair(const LispCell& cell) noexcept;
