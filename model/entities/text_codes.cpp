/*
 * Turns strings holding control codes into what is drawn, in two separate passes. The cleaning
 * functions strip MTEXT formatting once and leave in place the codes that the reader understands.
 * TextCodeReader then walks a string from left to right, yielding glyphs, line breaks and stack
 * marks, with underline and overline as running state. shownText and firstShownCharacter are both
 * loops over that reader, so they agree on which characters a string shows.
 */
#include "text_codes.h"

namespace {

constexpr wchar_t Degree = 0x00B0;
constexpr wchar_t PlusMinus = 0x00B1;
constexpr wchar_t Diameter = 0x00D8; // the sign dimensions use for a diameter

// Folds A to Z alone; other characters come back unchanged, so digits and "%" can go through the
// same switch as the letters.
wchar_t lower(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

bool isStackSeparator(wchar_t c)
{
    return c == L'^' || c == L'/' || c == L'#';
}

// Closes a run that is open (begin set) at the given end.
void closeRun(std::size_t& begin, std::size_t end, std::vector<ShownSpan>& runs)
{
    if (begin == std::wstring::npos)
        return;
    if (end > begin)
        runs.push_back({begin, end});
    begin = std::wstring::npos;
}

} // namespace

// Called with at_ on a "%". A false result has two meanings: with consumedSwitch set, at_ has
// moved past a %%u or %%o and the caller must read on; without it, nothing was consumed and the
// "%" is shown as itself.
bool TextCodeReader::percentCode(ShownItem& item, bool& consumedSwitch)
{
    consumedSwitch = false;
    if (at_ + 2 >= text_.size() || text_[at_ + 1] != L'%')
        return false;
    const wchar_t code = lower(text_[at_ + 2]);
    wchar_t shown = 0;
    std::size_t length = 3;
    switch (code) {
    case L'd': shown = Degree; break;
    case L'c': shown = Diameter; break;
    case L'p': shown = PlusMinus; break;
    case L'%': shown = L'%'; break;
    case L'u':
    case L'o': consumedSwitch = true; break;
    default: {
        if (!isDigit(code))
            return false;
        unsigned value = 0;
        length = 2;
        // length counts the two percent signs as well, so stopping at 5 allows three digits:
        // "%%0651" gives character 65, "A", and leaves the "1" to be read as an ordinary glyph.
        while (length < 5 && at_ + length < text_.size() && isDigit(text_[at_ + length])) {
            value = value * 10 + static_cast<unsigned>(text_[at_ + length] - L'0');
            ++length;
        }
        shown = static_cast<wchar_t>(value);
        break;
    }
    }
    // A code never reaches across a stack's separator or end.
    const std::size_t after = at_ + length;
    if (inStack_ && ((stackSplit_ != std::wstring::npos && stackSplit_ < after) || stackEnd_ < after)) {
        consumedSwitch = false;
        return false;
    }
    at_ = after;
    if (consumedSwitch) {
        bool& state = code == L'u' ? underline_ : overline_;
        state = !state;
        return false;
    }
    item.kind = ShownItem::Glyph;
    item.character = shown;
    return true;
}

bool TextCodeReader::backslashCode(ShownItem& item)
{
    if (codes_ != TextCodes::MText || at_ + 1 >= text_.size())
        return false;
    const wchar_t code = text_[at_ + 1];
    // Tested before the stack check, so an escaped backslash works inside a stack too, whereas
    // "\P" and "\S" there are shown as written and stacks do not nest.
    if (code == L'\\') {
        at_ += 2;
        item.kind = ShownItem::Glyph;
        item.character = L'\\';
        return true;
    }
    if (inStack_)
        return false;
    if (code == L'P') {
        at_ += 2;
        item.kind = ShownItem::LineBreak;
        return true;
    }
    if (code != L'S')
        return false;
    at_ += 2;
    // Both bounds are fixed on entry. For "\S1/2;" at the start of a string, at_ is 2, stackSplit_
    // 3 and stackEnd_ 5. Only the first separator splits; a later one is shown as a glyph.
    stackEnd_ = text_.find(L';', at_);
    if (stackEnd_ == std::wstring::npos)
        stackEnd_ = text_.size();
    stackSplit_ = std::wstring::npos;
    for (std::size_t k = at_; k < stackEnd_; ++k) {
        if (isStackSeparator(text_[k])) {
            stackSplit_ = k;
            break;
        }
    }
    inStack_ = true;
    item.kind = ShownItem::StackBegin;
    item.style = stackSplit_ == std::wstring::npos ? 0 : text_[stackSplit_];
    return true;
}

bool TextCodeReader::next(ShownItem& item)
{
    for (;;) {
        // Reset on each round, because callers reuse one item and a switch changes the flags that
        // the following item must carry.
        item = ShownItem();
        item.underline = underline_;
        item.overline = overline_;
        if (inStack_ && at_ == stackSplit_) {
            ++at_;
            stackSplit_ = std::wstring::npos;
            item.kind = ShownItem::StackSplit;
            return true;
        }
        // Must come before the end-of-string test: a stack without ";" ends at text_.size(), and
        // its StackEnd would otherwise never be delivered.
        if (inStack_ && at_ >= stackEnd_) {
            at_ = stackEnd_ < text_.size() ? stackEnd_ + 1 : text_.size();
            inStack_ = false;
            stackSplit_ = stackEnd_ = std::wstring::npos;
            item.kind = ShownItem::StackEnd;
            return true;
        }
        if (at_ >= text_.size())
            return false;
        const wchar_t c = text_[at_];
        if (c == L'%') {
            bool consumedSwitch = false;
            const bool shown = percentCode(item, consumedSwitch);
            if (consumedSwitch)
                continue;
            if (shown)
                return true;
        } else if (c == L'\\' && backslashCode(item)) {
            return true;
        }
        // Reached by ordinary characters and by a "%" or "\" that starts no code. Only that one
        // character is consumed, so what follows is examined afresh.
        ++at_;
        item.kind = ShownItem::Glyph;
        item.character = c;
        return true;
    }
}

wchar_t firstShownCharacter(const std::wstring& text, TextCodes codes)
{
    TextCodeReader reader(text, codes);
    ShownItem item;
    // Line breaks, stack marks and switches are passed over: "%%uAbc" gives "A".
    while (reader.next(item)) {
        if (item.kind == ShownItem::Glyph)
            return item.character;
    }
    return 0;
}

ShownText shownText(const std::wstring& text, TextCodes codes)
{
    ShownText shown;
    std::size_t underlineBegin = std::wstring::npos;
    std::size_t overlineBegin = std::wstring::npos;
    ShownStack stack;
    TextCodeReader reader(text, codes);
    ShownItem item;
    while (reader.next(item)) {
        // Runs and stacks are indexed in the shown characters, not in the source: "a%%ubc%%ud"
        // gives "abcd" with the underline [1, 3).
        const std::size_t here = shown.characters.size();
        switch (item.kind) {
        case ShownItem::Glyph:
            if (item.underline && underlineBegin == std::wstring::npos)
                underlineBegin = here;
            if (!item.underline)
                closeRun(underlineBegin, here, shown.underlines);
            if (item.overline && overlineBegin == std::wstring::npos)
                overlineBegin = here;
            if (!item.overline)
                closeRun(overlineBegin, here, shown.overlines);
            shown.characters.push_back(item.character);
            break;
        case ShownItem::LineBreak:
            // A line of its own is a run of its own.
            closeRun(underlineBegin, here, shown.underlines);
            closeRun(overlineBegin, here, shown.overlines);
            shown.characters.push_back(L'\n');
            break;
        case ShownItem::StackBegin:
            // The separator itself is not stored, so "\S1/2;" adds "12" with begin 0, split 1, end
            // 2, and only style remembers the "/".
            stack = ShownStack{here, here, here, item.style};
            break;
        case ShownItem::StackSplit:
            stack.split = here;
            break;
        case ShownItem::StackEnd:
            if (stack.style == 0)
                stack.split = here; // no separator: all of it is the upper part
            stack.end = here;
            shown.stacks.push_back(stack);
            break;
        }
    }
    // A switch left on at the end of the string has no later glyph to close its run.
    closeRun(underlineBegin, shown.characters.size(), shown.underlines);
    closeRun(overlineBegin, shown.characters.size(), shown.overlines);
    return shown;
}

namespace {

// The output of a cleaning, made only once it differs from the source: as
// long as every piece kept follows the last, the source is the output.
class CleanedText {
public:
    explicit CleanedText(const std::wstring& source) : source_(source) {}

    // source[from, to) goes out as it stands.
    void keep(std::size_t from, std::size_t to)
    {
        // A dropped piece shows up as a gap: for "a{b", kept_ is 1 when keep(2, 3) arrives, so the
        // prefix "a" is copied and "b" appended.
        if (!out_ && from == kept_) {
            kept_ = to;
            return;
        }
        begin();
        out_->append(source_, from, to - from);
    }

    // A character of the cleaner's own.
    void put(wchar_t c)
    {
        begin();
        out_->push_back(c);
    }

    std::optional<std::wstring> take()
    {
        // Catches a dropped tail, which no later keep would reveal: "ab}" stops with kept_ at 2 of
        // 3.
        if (kept_ != source_.size())
            begin();
        return std::move(out_);
    }

private:
    void begin()
    {
        if (out_)
            return;
        out_.emplace();
        out_->reserve(source_.size());
        out_->assign(source_, 0, kept_);
    }

    const std::wstring& source_;
    std::size_t kept_ = 0; // the source up to here is the output so far
    std::optional<std::wstring> out_;
};

} // namespace

std::optional<std::wstring> cleanedMTextCodes(const std::wstring& text)
{
    CleanedText out(text);
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const wchar_t ch = text[i];
        // Escaped braces never get here, as the backslash case below steps over them.
        if (ch == L'{' || ch == L'}')
            continue; // grouping only
        if (ch != L'\\' || i + 1 >= n) {
            out.keep(i, i + 1);
            continue;
        }
        const wchar_t code = text[i + 1];
        switch (code) {
        case L'P':
            out.keep(i, i + 2);
            ++i;
            // A ";" directly after "\P" is dropped with it and does not appear as text.
            if (i + 1 < n && text[i + 1] == L';')
                ++i;
            break;
        case L'\\':
            // Stays escaped, so that a backslash before "P" or "S" is no code.
            out.keep(i, i + 2);
            ++i;
            break;
        case L'{':
        case L'}':
            // The brace loses its escape, so cleaning a result a second time would remove it as
            // grouping.
            out.put(code);
            ++i;
            break;
        case L'~':
            out.put(L' ');
            ++i;
            break;
        case L'S': {
            // A stack stays a code, up to and with its ";": the layout shows
            // its two parts.
            const std::size_t end = text.find(L';', i + 2);
            const std::size_t stop = end == std::wstring::npos ? n : end + 1;
            out.keep(i, stop);
            // The loop's own increment then lands on stop. Braces inside the stack were kept along
            // with it.
            i = stop - 1;
            break;
        }
        case L'A': case L'C': case L'c': case L'F': case L'f': case L'H': case L'h':
        case L'Q': case L'q': case L'T': case L't': case L'W': case L'w': case L'p': {
            // Formatting with a value up to ";": not drawn.
            const std::size_t end = text.find(L';', i + 2);
            // "\H2.5;Text" moves i to 5, the ";", and leaves "Text". Without a ";" the rest of the
            // string is dropped.
            i = end == std::wstring::npos ? n : end;
            break;
        }
        case L'L': case L'l': case L'O': case L'o': case L'K': case L'k': case L'N': case L'X':
            ++i; // on/off switches without a value
            break;
        default:
            // An escape not drawn stays as it is; nothing around it goes.
            out.keep(i, i + 1);
            break;
        }
    }
    return out.take();
}

std::wstring cleanMTextCodes(const std::wstring& text)
{
    std::optional<std::wstring> cleaned = cleanedMTextCodes(text);
    return cleaned ? std::move(*cleaned) : text;
}
