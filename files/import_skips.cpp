#include "import_skips.h"

#include "utf8_text.h"

void SkippedKinds::add(std::string_view kind, std::size_t n)
{
    if (n == 0)
        return;
    counts[std::string(kind)] += n;
}

void SkippedKinds::addNotDrawn(std::string_view kind, std::size_t n)
{
    if (n == 0)
        return;
    notDrawn[std::string(kind)] += n;
}

void SkippedKinds::merge(const SkippedKinds& other)
{
    for (const auto& [kind, n] : other.counts)
        counts[kind] += n;
    for (const auto& [kind, n] : other.notDrawn)
        notDrawn[kind] += n;
}

namespace {

std::wstring listOf(const std::map<std::string, std::size_t>& counts)
{
    std::wstring text;
    for (const auto& [kind, n] : counts) {
        if (!text.empty())
            text += L", ";
        text += std::to_wstring(n) + L' ' + wideFromUtf8(kind);
    }
    return text;
}

} // namespace

std::wstring SkippedKinds::list() const
{
    return listOf(counts);
}

std::wstring notDrawnNotice(const SkippedKinds& notRead)
{
    return notRead.notDrawn.empty() ? std::wstring() : L"Not drawn (kept on save): " + listOf(notRead.notDrawn);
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
