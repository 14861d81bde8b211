#pragma once

// Lisp values. A cell is a value: copies are independent. Texts and lists
// live in immutable shared blocks, so copying a cell costs a few reference
// counts however large its list is.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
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

// An ordered list of cells: a view of a stretch of shared, immutable
// storage. The rest of a list shares its storage, and appending to a list
// that ends where its storage ends fills the storage's spare room in place,
// so a list grown one element at a time is not copied each time. Elements
// once stored never move while any list refers to them.
class LispList {
public:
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
    const LispCell& operator[](std::size_t index) const noexcept;
    const LispCell* begin() const noexcept;
    const LispCell* end() const noexcept;
    const LispCell& back() const noexcept { return (*this)[size() - 1]; }
    std::span<const LispCell> items() const noexcept;

    // The elements from the index on.
    LispList tail(std::size_t from) const noexcept;
    // This list followed by the given elements.
    LispList appended(std::span<const LispCell> more) const;
    // True when no other list shares this one's storage.
    bool ownsStorageAlone() const noexcept;

private:
    struct Block;
    LispList(Block* block, std::uint32_t offset, std::uint32_t length) noexcept;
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

struct LispList::Block : LispNode {
    std::size_t capacity = 0;
    std::atomic<std::size_t> used{0};

    LispCell* cells() noexcept { return reinterpret_cast<LispCell*>(this + 1); }
    static Block* create(std::size_t capacity);
    static void operator delete(void* memory) { ::operator delete(memory); }
    ~Block() override;
};

inline const LispCell& LispList::operator[](std::size_t index) const noexcept { return block_->cells()[offset_ + index]; }
inline const LispCell* LispList::begin() const noexcept { return block_ ? block_->cells() + offset_ : nullptr; }
inline const LispCell* LispList::end() const noexcept { return block_ ? block_->cells() + offset_ + length_ : nullptr; }
inline std::span<const LispCell> LispList::items() const noexcept { return std::span<const LispCell>(begin(), size()); }
inline bool LispList::ownsStorageAlone() const noexcept
{
    return block_ && block_->references.load(std::memory_order_acquire) == 1;
}

// The constant cells: nil answers no and reports failure, T answers yes.
extern const LispCell lispNil;
extern const LispCell lispTrue;
extern const LispCell lispDot;

// False exactly when the text is "nil", whatever the kind.
bool lispIsNil(const LispCell& cell) noexcept;
inline LispCell lispAnswer(bool yes) { return yes ? lispTrue : lispNil; }
// A pair is a three-element list whose middle element is the text ".".
bool lispIsPair(const LispCell& cell) noexcept;
