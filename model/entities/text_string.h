#pragma once

#include <cstddef>
#include <memory>
#include <string>

// A text's string, held in unchangeable storage that copies share: copying a
// text (a clone, an undo step) costs no copy of a string however long, and
// an assignment gives the text storage of its own. Reads see a plain
// std::wstring.
class TextString {
public:
    TextString() = default;
    TextString(std::wstring text) : data_(std::make_shared<const std::wstring>(std::move(text))) {}
    TextString(const wchar_t* text) : TextString(std::wstring(text)) {}

    TextString& operator=(std::wstring text)
    {
        data_ = std::make_shared<const std::wstring>(std::move(text));
        return *this;
    }
    TextString& operator=(const wchar_t* text) { return *this = std::wstring(text); }

    const std::wstring& str() const { return data_ ? *data_ : empty_; }
    operator const std::wstring&() const { return str(); }

    // Both hold the same storage, so the same characters, whatever their length.
    bool sharesStorageWith(const TextString& other) const { return data_ && data_ == other.data_; }

    std::size_t size() const { return str().size(); }
    bool empty() const { return str().empty(); }
    const wchar_t* c_str() const { return str().c_str(); }
    wchar_t operator[](std::size_t i) const { return str()[i]; }
    std::wstring::const_iterator begin() const { return str().begin(); }
    std::wstring::const_iterator end() const { return str().end(); }

    friend bool operator==(const TextString& a, const TextString& b)
    {
        return a.data_ == b.data_ || a.str() == b.str();
    }
    friend bool operator==(const TextString& a, const std::wstring& b) { return a.str() == b; }
    friend bool operator==(const TextString& a, const wchar_t* b) { return a.str() == b; }

private:
    static inline const std::wstring empty_;
    std::shared_ptr<const std::wstring> data_;
};
