#include "lisp_wildcard.h"

#include "lisp_eval.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

enum class ElementKind : std::uint8_t { Literal, Digit, Letter, NonWord, Any, Star, Class };

// One element of an alternative; each but a star stands for exactly one
// character, which is what lets the matcher do without backtracking.
struct Element {
    ElementKind kind = ElementKind::Literal;
    bool negated = false; // a class opened by "[~"
    wchar_t character = 0; // a literal
    std::uint32_t firstRange = 0;
    std::uint32_t rangeCount = 0;
};

struct CharacterRange {
    wchar_t first;
    wchar_t last;
};

struct Alternative {
    std::vector<Element> elements;
    std::vector<CharacterRange> ranges; // of its classes
};

bool isAsciiLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

bool isAsciiDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// The members of a class, from just after its "[" to its "]". A "]" right
// after the opening is a member; "a-z" is a range; a backquote makes the
// next character a plain member. False when the pattern ends first.
bool readClass(std::wstring_view pattern, std::size_t& at, Alternative& alternative)
{
    Element element{.kind = ElementKind::Class};
    element.firstRange = static_cast<std::uint32_t>(alternative.ranges.size());
    if (at < pattern.size() && pattern[at] == L'~') {
        element.negated = true;
        ++at;
    }
    bool first = true;
    const auto memberAt = [&](wchar_t& member) {
        member = pattern[at++];
        if (member != L'`')
            return true;
        if (at == pattern.size())
            return false;
        member = pattern[at++];
        return true;
    };
    while (at < pattern.size()) {
        if (pattern[at] == L']' && !first) {
            ++at;
            element.rangeCount = static_cast<std::uint32_t>(alternative.ranges.size()) - element.firstRange;
            alternative.elements.push_back(element);
            return true;
        }
        first = false;
        CharacterRange range{};
        if (!memberAt(range.first))
            return false;
        range.last = range.first;
        if (at + 1 < pattern.size() && pattern[at] == L'-' && pattern[at + 1] != L']') {
            ++at;
            if (!memberAt(range.last))
                return false;
        }
        alternative.ranges.push_back(range);
    }
    return false;
}

enum class AlternativeEnd : std::uint8_t { Comma, PatternEnd, Broken };

// The alternative from the position up to the next comma outside a class,
// or the end; the position is left after that comma. A broken one can match
// nothing and reaches to the end of the pattern.
AlternativeEnd readAlternative(std::wstring_view pattern, std::size_t& at, Alternative& alternative)
{
    alternative.elements.clear();
    alternative.ranges.clear();
    const auto add = [&](ElementKind kind, wchar_t character = 0) {
        alternative.elements.push_back({.kind = kind, .character = character});
    };
    while (at < pattern.size()) {
        const wchar_t c = pattern[at++];
        switch (c) {
        case L',':
            return AlternativeEnd::Comma;
        case L'`':
            if (at == pattern.size())
                return AlternativeEnd::Broken;
            add(ElementKind::Literal, pattern[at++]);
            break;
        case L'#':
            add(ElementKind::Digit);
            break;
        case L'@':
            add(ElementKind::Letter);
            break;
        case L'.':
            add(ElementKind::NonWord);
            break;
        case L'?':
            add(ElementKind::Any);
            break;
        case L'*':
            if (alternative.elements.empty() || alternative.elements.back().kind != ElementKind::Star)
                add(ElementKind::Star);
            break;
        case L'[':
            if (!readClass(pattern, at, alternative)) {
                at = pattern.size();
                return AlternativeEnd::Broken;
            }
            break;
        default:
            add(ElementKind::Literal, c);
            break;
        }
    }
    return AlternativeEnd::PatternEnd;
}

class AlternativeMatch {
public:
    explicit AlternativeMatch(const Alternative& alternative) : alternative_(alternative) {}

    bool matchesWhole(std::wstring_view text)
    {
        const std::span<const Element> elements = alternative_.elements;
        std::size_t firstStar = 0;
        while (firstStar < elements.size() && elements[firstStar].kind != ElementKind::Star)
            ++firstStar;
        if (firstStar == elements.size())
            return text.size() == elements.size() && matchesOneToOne(text, elements);
        std::size_t lastStar = elements.size() - 1;
        while (elements[lastStar].kind != ElementKind::Star)
            --lastStar;
        // What lies before the first star and after the last is pinned to
        // the text's start and end; only the middle needs a search.
        const std::size_t head = firstStar;
        const std::size_t tail = elements.size() - 1 - lastStar;
        if (text.size() < head + tail || !matchesOneToOne(text.substr(0, head), elements.first(head))
            || !matchesOneToOne(text.substr(text.size() - tail), elements.last(tail)))
            return false;
        return matchesBetweenStars(text.substr(head, text.size() - head - tail),
                                   elements.subspan(firstStar, lastStar - firstStar + 1));
    }

private:
    bool matchesOne(const Element& element, wchar_t c) const
    {
        switch (element.kind) {
        case ElementKind::Literal:
            return c == element.character;
        case ElementKind::Digit:
            return isAsciiDigit(c);
        case ElementKind::Letter:
            return isAsciiLetter(c);
        case ElementKind::NonWord:
            return !isAsciiLetter(c) && !isAsciiDigit(c) && c != L'_';
        case ElementKind::Any:
            return true;
        case ElementKind::Star:
            return false;
        case ElementKind::Class:
            break;
        }
        const auto ranges = std::span(alternative_.ranges).subspan(element.firstRange, element.rangeCount);
        for (const CharacterRange& range : ranges)
            if (c >= range.first && c <= range.last)
                return !element.negated;
        return element.negated;
    }

    bool matchesOneToOne(std::wstring_view text, std::span<const Element> elements)
    {
        for (std::size_t i = 0; i < text.size(); ++i) {
            step();
            if (!matchesOne(elements[i], text[i]))
                return false;
        }
        return true;
    }

    // Elements that begin and end with a star: each piece between two stars
    // is taken at its first place in the text, which is never worse than a
    // later one, so a failed piece only moves the last star on by one.
    bool matchesBetweenStars(std::wstring_view text, std::span<const Element> elements)
    {
        std::size_t t = 0;
        std::size_t e = 0;
        std::size_t starElement = 0;
        std::size_t starText = 0;
        while (e < elements.size()) {
            step();
            if (elements[e].kind == ElementKind::Star) {
                starElement = e++;
                starText = t;
            } else if (t < text.size() && matchesOne(elements[e], text[t])) {
                ++e;
                ++t;
            } else if (starText < text.size()) {
                e = starElement + 1;
                t = ++starText;
            } else {
                return false;
            }
        }
        return true;
    }

    void step()
    {
        if ((++steps_ & 4095U) == 0)
            lispStepCheck();
    }

    const Alternative& alternative_;
    std::uint32_t steps_ = 0;
};

} // namespace

bool lispWildcardMatch(std::wstring_view text, std::wstring_view pattern)
{
    // A tilde that opens the whole pattern is dropped.
    std::size_t at = pattern.starts_with(L'~') ? 1 : 0;
    Alternative alternative;
    for (;;) {
        const AlternativeEnd end = readAlternative(pattern, at, alternative);
        if (end != AlternativeEnd::Broken && AlternativeMatch(alternative).matchesWhole(text))
            return true;
        if (end != AlternativeEnd::Comma)
            return false;
    }
}
