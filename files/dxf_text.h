#pragma once

#include <memory>
#include <string>
#include <string_view>

// The text of drawing files. Files of AC1018 and older store their strings in
// the code page that $DWGCODEPAGE names; AC1021 and newer store UTF-8. Either
// may carry characters outside that encoding as "\U+XXXX" escapes.

// Turns the bytes of a file's strings into text: first the file's encoding,
// then the \U+XXXX escapes. Starts as ANSI_1252. Single-byte code pages decode
// through a table built once per code page; multi-byte ones through iconv.
class DxfTextDecoder {
public:
    DxfTextDecoder();
    ~DxfTextDecoder();
    DxfTextDecoder(DxfTextDecoder&&) noexcept;
    DxfTextDecoder& operator=(DxfTextDecoder&&) noexcept;
    DxfTextDecoder(const DxfTextDecoder&) = delete;
    DxfTextDecoder& operator=(const DxfTextDecoder&) = delete;

    // Selects the code page of a $DWGCODEPAGE value ("ANSI_1252", "ansi_1251",
    // "dos850", "MAC-ROMAN" ...). An unknown or missing name selects
    // ANSI_1252; the result tells whether the name was known.
    bool setCodePage(std::string_view dwgCodePage);
    // Strings are UTF-8 (files of AC1021 and newer); false goes back to the
    // code page.
    void setUtf8(bool utf8);
    // For a file that names no code page: the first string with a byte
    // above ASCII decides, for the whole file, between UTF-8 (every such
    // byte of the file is part of valid UTF-8) and the code page selected.
    // The bytes must outlive the decoder's use; setCodePage and setUtf8
    // end the wait.
    void decideByFile(std::string_view fileBytes);
    bool isUtf8() const;
    // The code page name in iconv's spelling, e.g. "CP1252".
    std::string codePageName() const;

    // Decodes the bytes into out (replacing its contents); keeps out's
    // storage, so a reused buffer costs no allocation. Bytes that do not
    // decode become U+FFFD.
    void decode(std::string_view bytes, std::wstring& out) const;
    std::wstring decode(std::string_view bytes) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// True when every byte above ASCII is part of a valid UTF-8 sequence (no
// overlong form, surrogate or code beyond U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// True when the $ACADVER value names AC1021 or a newer release, whose
// strings are UTF-8.
bool dxfVersionUsesUtf8(std::string_view acadVersion);

// Replaces every "\U+XXXX" (four hexadecimal digits, either case) by the
// character; a pair of escaped surrogates becomes one character. Anything
// else is left as it is.
void decodeUnicodeEscapes(std::wstring& text);

// Encodes text for a file Tarvex writes: code page 1250 (or the one a
// DxfWriteCodePage chose) for the characters it has, "\U+XXXX" for every
// other character (two escapes for a character beyond U+FFFF) and for CR
// and LF, so that a value never spans lines of the file. Appends to out.
void encodeDxfText(std::wstring_view text, std::string& out);

// Whether the writer can write a file in the code page a $DWGCODEPAGE value
// names: a single-byte one it knows (ASCII too).
bool dxfCodePageWritable(std::string_view dwgCodePage);

// While it lives, encodeDxfText of this thread writes the code page (one
// dxfCodePageWritable accepts; any other leaves code page 1250).
class DxfWriteCodePage {
public:
    explicit DxfWriteCodePage(std::string_view dwgCodePage);
    ~DxfWriteCodePage();
    DxfWriteCodePage(const DxfWriteCodePage&) = delete;
    DxfWriteCodePage& operator=(const DxfWriteCodePage&) = delete;

private:
    struct Table;
    std::unique_ptr<Table> table_;
    const void* before_;
};
