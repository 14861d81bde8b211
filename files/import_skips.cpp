#include "import_skips.h"

#include "utf8_text.h"

void SkippedKinds::add(std::string_view kind, std::size_t n)
{
    if (n == 0)
        return;
    counts[std::string(kind)] += n;
}

void SkippedKinds::merge(const SkippedKinds& other)
{
    for (const auto& [kind, n] : other.counts)
        counts[kind] += n;
}

std::wstring SkippedKinds::list() const
{
    std::wstring text;
    for (const auto& [kind, n] : counts) {
        if (!text.empty())
            text += L", ";
        text += std::to_wstring(n) + L' ' + wideFromUtf8(kind);
    }
    return text;
}

std::vector<std::wstring> importNoticeLines(const SkippedKinds& notRead, const SkippedKinds& notKeptOnSave)
{
    std::vector<std::wstring> lines;
    if (!notRead.empty())
        lines.push_back(L"Not read: " + notRead.list());
    if (!notKeptOnSave.empty())
        lines.push_back(L"This drawing holds what will not be kept on save: " + notKeptOnSave.list());
    return lines;
}
