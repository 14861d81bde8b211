/*
 * Converts text between the bytes of a DXF file and wide strings. The decoder goes by UTF-8, by a
 * table of 256 characters for single-byte code pages or by iconv for multi-byte ones, and then
 * resolves \U+XXXX escapes. The encoder looks characters up in a sorted list made with iconv and
 * writes an escape for what the code page lacks. The code page for writing is a thread-local
 * pointer that DxfWriteCodePage sets and puts back, so nested objects must end in reverse order.
 * One wchar_t is taken to hold a whole code point.
 */
#include "dxf_text.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr wchar_t kReplacement = 0xFFFD;

// Changes a to z only, so the result does not depend on the locale.
std::string upperAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Empty text is refused, so a bare "ISO8859-" does not pass for a code page.
bool isDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// iconv's name for a $DWGCODEPAGE value; empty when there is none.
std::string iconvNameOf(std::string_view dwgCodePage)
{
    const std::string name = upperAscii(trimmed(dwgCodePage));
    // Turns a prefix followed by nothing but digits into iconv's form: "ANSI_1252" gives "CP1252"
    // and "DOS850" gives "CP850". Anything else after the prefix gives an empty string.
    auto numbered = [&](std::string_view prefix) -> std::string {
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            return {};
        const std::string number = name.substr(prefix.size());
        if (!isDigits(number))
            return {};
        return "CP" + number;
    };
    if (std::string cp = numbered("ANSI_"); !cp.empty())
        return cp;
    if (std::string cp = numbered("DOS"); !cp.empty())
        return cp;
    if (name == "MAC-ROMAN")
        return "MACINTOSH";
    if (name == "ASCII")
        return "CP1252"; // a superset that also decodes stray high bytes
    if (name.compare(0, 8, "ISO8859-") == 0 && isDigits(name.substr(8)))
        return "ISO-8859-" + name.substr(8);
    if (name == "BIG5" || name == "GB2312" || name == "JOHAB")
        return name;
    if (name == "KSC5601")
        return "EUC-KR";
    return {};
}

// These code pages need more than one byte for some characters, so the 256-entry table cannot hold
// them and the writer refuses them. The match is exact, on the names iconvNameOf produces.
bool isMultiByte(const std::string& iconvName)
{
    static const char* const kNames[] = {"CP932", "CP936", "CP949", "CP950", "CP1361", "BIG5", "GB2312", "JOHAB", "EUC-KR"};
    return std::find(std::begin(kNames), std::end(kNames), iconvName) != std::end(kNames);
}

// Converts one byte sequence to a code point; -1 when iconv refuses it.
long convertWithIconv(iconv_t cd, const char* bytes, std::size_t length)
{
    // The length must not exceed these 8 bytes; the callers here pass 1. The copy gives iconv the
    // non-const input it asks for.
    char in[8];
    std::copy(bytes, bytes + length, in);
    wchar_t out[4];
    char* inPtr = in;
    std::size_t inLeft = length;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t outLeft = sizeof(out);
    // Returns the converter to its initial state, so that a sequence refused before does not
    // affect this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
        return -1;
    // Exactly one character has to come out; none or several count as a refusal.
    if (outLeft != sizeof(out) - sizeof(wchar_t))
        return -1;
    return static_cast<long>(out[0]);
}

// The 256 characters of a single-byte code page; false when iconv lacks it.
// A byte the code page leaves undefined keeps its own number.
bool buildSingleByteTable(const std::string& iconvName, std::array<wchar_t, 256>& table)
{
    // On failure iconv_open returns -1 cast to its handle type; the table is then left untouched.
    iconv_t cd = iconv_open("WCHAR_T", iconvName.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const long code = convertWithIconv(cd, &c, 1);
        table[static_cast<std::size_t>(byte)] = code < 0 ? static_cast<wchar_t>(byte) : static_cast<wchar_t>(code);
    }
    iconv_close(cd);
    return true;
}

// The length of the valid UTF-8 sequence at p (lead byte above ASCII) and
// its code; 0 when there is none.
int utf8Sequence(const unsigned char* p, const unsigned char* end, char32_t& code)
{
    const unsigned char b = *p;
    int extra = 0;
    code = 0;
    char32_t minimum = 0;
    if ((b & 0xE0) == 0xC0) {
        extra = 1;
        code = b & 0x1F;
        // The smallest code that needs this length. It rules out overlong forms: C0 80 would give
        // 0, which is below 0x80.
        minimum = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        code = b & 0x0F;
        minimum = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        code = b & 0x07;
        minimum = 0x10000;
    } else {
        // A continuation byte (80 to BF) or a byte from F8 on cannot begin a sequence.
        return 0;
    }
    // The sequence is cut off by the end of the text; the check also keeps the loop from reading
    // past it.
    if (end - p <= extra)
        return 0;
    for (int i = 1; i <= extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
        code = (code << 6) | (p[i] & 0x3F);
    }
    // Surrogate codes and values above 10FFFF are not characters, even when their bytes are well
    // formed.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return extra + 1;
}

void appendUtf8Decoded(std::string_view bytes, std::wstring& out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        if (*p < 0x80) {
            out.push_back(static_cast<wchar_t>(*p));
            ++p;
            continue;
        }
        char32_t code = 0;
        const int length = utf8Sequence(p, end, code);
        if (length == 0) {
            // Only one byte is passed over, so decoding picks up again at the next valid one: 41
            // E2 82 42 gives A, two replacements and B.
            out.push_back(kReplacement);
            ++p;
            continue;
        }
        out.push_back(static_cast<wchar_t>(code));
        p += length;
    }
}

int hexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// The value of "\U+XXXX" at position i; -1 when there is no escape there.
long escapeAt(const std::wstring& text, std::size_t i)
{
    // An escape is seven characters long: backslash, capital U, plus and four hex digits of either
    // case. "\U+00e9" gives 14 * 16 + 9 = 233.
    if (i + 7 > text.size() || text[i] != L'\\' || text[i + 1] != L'U' || text[i + 2] != L'+')
        return -1;
    long value = 0;
    for (std::size_t k = i + 3; k < i + 7; ++k) {
        const int digit = hexDigit(text[k]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

using Encoding = std::vector<std::pair<wchar_t, unsigned char>>;

// Code point -> byte of a single-byte code page (iconv's name), for the
// characters above ASCII; empty for ASCII itself.
Encoding buildEncoding(const std::string& iconvName)
{
    Encoding pairs;
    if (iconvName == "ASCII")
        return pairs;
    iconv_t cd = iconv_open("WCHAR_T", iconvName.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return pairs;
    for (int byte = 0x80; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const long code = convertWithIconv(cd, &c, 1);
        // Leaves out bytes that iconv refuses (-1) and those that give ASCII, which is written
        // without a lookup.
        if (code >= 0x80)
            pairs.emplace_back(static_cast<wchar_t>(code), static_cast<unsigned char>(byte));
    }
    iconv_close(cd);
    // The order is needed by the binary search in encodeDxfText. Being stable, the sort keeps
    // equal characters in byte order, so the lowest byte is the one that survives below.
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // A character two bytes give is written as the first.
    pairs.erase(std::unique(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                pairs.end());
    return pairs;
}

const Encoding& cp1250Encoding()
{
    // Built once, at the first use, and shared by all threads.
    static const Encoding table = buildEncoding("CP1250");
    return table;
}

// The encoding the writes of this thread use: the program's own unless a
// save chose the file's code page.
thread_local const Encoding* writeEncoding = nullptr;

// The iconv name of a code page the writer can write: single-byte, known.
std::string writableIconvName(std::string_view dwgCodePage)
{
    // Tested first because iconvNameOf reads ASCII as CP1252, whose high bytes do not belong in an
    // ASCII file.
    if (upperAscii(trimmed(dwgCodePage)) == "ASCII")
        return "ASCII";
    const std::string name = iconvNameOf(dwgCodePage);
    if (name.empty() || isMultiByte(name))
        return {};
    // Opened only to learn whether iconv knows the name.
    iconv_t cd = iconv_open("WCHAR_T", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    iconv_close(cd);
    return name;
}

// Writes the low 16 bits as four digits, so 0xE9 becomes "\U+00E9". A larger code must be split
// into surrogates by the caller.
void appendEscape(unsigned value, std::string& out)
{
    static const char kHex[] = "0123456789ABCDEF";
    out += "\\U+";
    out.push_back(kHex[(value >> 12) & 0xF]);
    out.push_back(kHex[(value >> 8) & 0xF]);
    out.push_back(kHex[(value >> 4) & 0xF]);
    out.push_back(kHex[value & 0xF]);
}

} // namespace

// Empty and pure ASCII input count as valid; the first bad or cut-off sequence ends the check.
bool isValidUtf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        // Eight ASCII bytes at a time: most of a drawing file is ASCII.
        while (end - p >= 8) {
            std::uint64_t word;
            // Copied rather than read through a cast pointer, since p may stand at any alignment.
            std::memcpy(&word, p, sizeof(word));
            // A set top bit in any of the eight bytes sends the scan to the byte-by-byte steps
            // below.
            if (word & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p == end)
            break;
        if (*p < 0x80) {
            ++p;
            continue;
        }
        char32_t code = 0;
        const int length = utf8Sequence(p, end, code);
        if (length == 0)
            return false;
        p += length;
    }
    return true;
}

struct DxfTextDecoder::State {
    bool utf8 = false;
    // The file's bytes while the first string above ASCII has still to
    // decide between UTF-8 and the code page (decideByFile).
    std::string_view undecidedFile;
    bool undecided = false;
    // The code page in use, as codePageName reports it while utf8 is off.
    std::string iconvName = "CP1252";
    // Used while utf8 is off and there is no multi-byte converter.
    std::array<wchar_t, 256> table{};
    // Multi-byte code pages convert through iconv; null for single-byte ones.
    iconv_t multiByte = reinterpret_cast<iconv_t>(-1);

    ~State() { closeMultiByte(); }

    void closeMultiByte()
    {
        if (multiByte != reinterpret_cast<iconv_t>(-1))
            iconv_close(multiByte);
        // Marks the converter as gone, so that a later call or the destructor does not close it
        // twice.
        multiByte = reinterpret_cast<iconv_t>(-1);
    }

    // Byte n becomes character n: the last resort when iconv lacks even CP1252.
    void useLatin1Table()
    {
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = static_cast<wchar_t>(i);
    }

    void decodeMultiByte(std::string_view bytes, std::wstring& out) const
    {
        iconv(multiByte, nullptr, nullptr, nullptr, nullptr);
        // iconv's signature asks for a non-const pointer, though it only moves the pointer and
        // does not write to the input.
        char* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = bytes.size();
        wchar_t chunk[256];
        while (inLeft > 0) {
            char* outPtr = reinterpret_cast<char*>(chunk);
            std::size_t outLeft = sizeof(chunk);
            const std::size_t result = iconv(multiByte, &in, &inLeft, &outPtr, &outLeft);
            // Saved at once, because the append that follows may change errno.
            const int error = errno;
            // What was converted before an error is kept as well.
            out.append(chunk, (sizeof(chunk) - outLeft) / sizeof(wchar_t));
            if (result != static_cast<std::size_t>(-1))
                break;
            // Only the chunk was full. iconv has already advanced in and inLeft, so the next round
            // goes on from there.
            if (error == E2BIG)
                continue;
            // An invalid or cut-off sequence: one replacement, then go on
            // after its first byte.
            out.push_back(kReplacement);
            ++in;
            --inLeft;
            iconv(multiByte, nullptr, nullptr, nullptr, nullptr);
        }
    }
};

DxfTextDecoder::DxfTextDecoder() : state_(std::make_unique<State>())
{
    // Fills the table from the start, so text can be decoded before a file has named its code
    // page.
    setCodePage("ANSI_1252");
}

DxfTextDecoder::~DxfTextDecoder() = default;
DxfTextDecoder::DxfTextDecoder(DxfTextDecoder&&) noexcept = default;
DxfTextDecoder& DxfTextDecoder::operator=(DxfTextDecoder&&) noexcept = default;

// Returns true when the named code page is in use and false when CP1252 has taken its place. The
// utf8 flag is not touched, and while it is set it takes precedence in decode.
bool DxfTextDecoder::setCodePage(std::string_view dwgCodePage)
{
    State& s = *state_;
    // Naming a code page cancels an open decision, as setUtf8 does too, so decideByFile has to be
    // called after both.
    s.undecided = false;
    s.closeMultiByte();
    std::string name = iconvNameOf(dwgCodePage);
    bool known = !name.empty();
    if (known && isMultiByte(name)) {
        s.multiByte = iconv_open("WCHAR_T", name.c_str());
        if (s.multiByte != reinterpret_cast<iconv_t>(-1)) {
            s.iconvName = name;
            return true;
        }
        // A multi-byte name that iconv cannot open must not reach the single-byte table, so it
        // ends at the CP1252 fallback.
        known = false;
    }
    if (known && buildSingleByteTable(name, s.table)) {
        s.iconvName = name;
        return true;
    }
    s.iconvName = "CP1252";
    if (!buildSingleByteTable(s.iconvName, s.table))
        s.useLatin1Table();
    return false;
}

void DxfTextDecoder::setUtf8(bool utf8)
{
    state_->utf8 = utf8;
    state_->undecided = false;
}

// Keeps a view, not a copy: the file's bytes must stay in place until the decision is made. The
// mark is consulted only while a single-byte code page is in use.
void DxfTextDecoder::decideByFile(std::string_view fileBytes)
{
    state_->undecidedFile = fileBytes;
    state_->undecided = true;
}

bool DxfTextDecoder::isUtf8() const
{
    return state_->utf8;
}

std::string DxfTextDecoder::codePageName() const
{
    return state_->utf8 ? std::string("UTF-8") : state_->iconvName;
}

void DxfTextDecoder::decode(std::string_view bytes, std::wstring& out) const
{
    out.clear();
    // Not const: the first string above ASCII may settle the encoding.
    State& s = *state_;
    if (s.utf8) {
        appendUtf8Decoded(bytes, out);
    } else if (s.multiByte != reinterpret_cast<iconv_t>(-1)) {
        s.decodeMultiByte(bytes, out);
    } else {
        out.resize(bytes.size());
        // Gathers the bits of all bytes, so one test after the loop tells whether any was above
        // ASCII.
        unsigned char any = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            any |= byte;
            out[i] = s.table[byte];
        }
        if ((any & 0x80) && s.undecided) {
            s.undecided = false;
            // The whole file is checked, not just this string, because a few code page bytes can
            // look like UTF-8 by chance. If the file passes, this string is decoded again and
            // later ones go straight to UTF-8; otherwise the table's result stands.
            s.utf8 = isValidUtf8(s.undecidedFile);
            if (s.utf8) {
                out.clear();
                appendUtf8Decoded(bytes, out);
            }
        }
    }
    // The quick search spares strings without an escape the rewriting pass.
    if (out.find(L"\\U+") != std::wstring::npos)
        decodeUnicodeEscapes(out);
}

std::wstring DxfTextDecoder::decode(std::string_view bytes) const
{
    std::wstring out;
    decode(bytes, out);
    return out;
}

// The limit is AC1021. Text without "AC" and digits, an empty version among it, gives false.
bool dxfVersionUsesUtf8(std::string_view acadVersion)
{
    acadVersion = trimmed(acadVersion);
    if (acadVersion.size() < 3 || acadVersion.substr(0, 2) != "AC" || !isDigits(acadVersion.substr(2)))
        return false;
    const std::string_view digits = acadVersion.substr(2);
    if (digits.size() != 4)
        return digits.size() > 4;
    // Comparing as text agrees with comparing as numbers because both sides have four digits:
    // "1018" is below and "1024" above.
    return digits >= "1021";
}

// Works in place: seven characters shrink to one, so write never passes read and nothing unread is
// overwritten.
void decodeUnicodeEscapes(std::wstring& text)
{
    std::size_t write = 0;
    std::size_t read = 0;
    while (read < text.size()) {
        const long value = escapeAt(text, read);
        if (value < 0) {
            text[write++] = text[read++];
            continue;
        }
        read += 7;
        long code = value;
        if (value >= 0xD800 && value <= 0xDBFF) {
            const long low = escapeAt(text, read);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Joins a surrogate pair: \U+D83D\U+DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                code = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
                read += 7;
            } else {
                // A high half without its low half is replaced alone; what follows it has not been
                // used up and is read in the next round.
                code = kReplacement;
            }
        } else if (value >= 0xDC00 && value <= 0xDFFF) {
            code = kReplacement;
        }
        text[write++] = static_cast<wchar_t>(code);
    }
    text.resize(write);
}

bool dxfCodePageWritable(std::string_view dwgCodePage)
{
    return !writableIconvName(dwgCodePage).empty();
}

struct DxfWriteCodePage::Table {
    Encoding encoding;
};

// Remembers the encoding in force, which the destructor puts back.
DxfWriteCodePage::DxfWriteCodePage(std::string_view dwgCodePage) : before_(writeEncoding)
{
    const std::string name = writableIconvName(dwgCodePage);
    // No table is made: encodeDxfText falls back to CP1250 when nothing was chosen.
    if (name.empty() || name == "CP1250")
        return;
    table_ = std::make_unique<Table>(Table{buildEncoding(name)});
    // The pointer leads into table_, which this object owns, so it must not be used after the
    // object is gone.
    writeEncoding = &table_->encoding;
}

DxfWriteCodePage::~DxfWriteCodePage()
{
    // Runs before table_ is released, so the thread's pointer never leads to a freed table.
    writeEncoding = static_cast<const Encoding*>(before_);
}

// Appends to out and keeps what it already holds. A character goes out as ASCII, as its code page
// byte or as an escape, tried in that order.
void encodeDxfText(std::wstring_view text, std::string& out)
{
    const auto& encoding = writeEncoding ? *writeEncoding : cp1250Encoding();
    // Plain ASCII, most names and values, goes over in one piece.
    std::size_t plain = 0;
    // The unsigned cast keeps a negative wchar_t from passing for ASCII.
    while (plain < text.size() && static_cast<std::uint32_t>(text[plain]) < 0x80 && text[plain] != L'\r' &&
           text[plain] != L'\n')
        ++plain;
    const std::size_t at = out.size();
    out.resize(at + plain);
    for (std::size_t i = 0; i < plain; ++i)
        out[at + i] = static_cast<char>(text[i]);
    text.remove_prefix(plain);
    for (const wchar_t c : text) {
        const auto code = static_cast<unsigned long>(c);
        // A line break would end the value's line and split the file.
        if (code == '\r' || code == '\n') {
            appendEscape(static_cast<unsigned>(code), out);
            continue;
        }
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
            continue;
        }
        // Byte 0 makes this the lowest possible pair for the character, so the search lands on its
        // entry if there is one.
        const auto it = std::lower_bound(encoding.begin(), encoding.end(), std::make_pair(c, static_cast<unsigned char>(0)));
        if (it != encoding.end() && it->first == c) {
            out.push_back(static_cast<char>(it->second));
        } else if (code > 0xFFFF && code <= 0x10FFFF) {
            // Splits a code above FFFF into two escapes that decodeUnicodeEscapes joins again: for
            // 1F600, v is F600, which gives D83D and DE00.
            const unsigned long v = code - 0x10000;
            appendEscape(static_cast<unsigned>(0xD800 + (v >> 10)), out);
            appendEscape(static_cast<unsigned>(0xDC00 + (v & 0x3FF)), out);
        } else if (code <= 0xFFFF) {
            appendEscape(static_cast<unsigned>(code), out);
        } else {
            // A value beyond Unicode's range is written as the replacement character.
            appendEscape(0xFFFD, out);
        }
    }
}
