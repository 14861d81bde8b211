/*
 * Turns the bytes of the summary section into a DwgSummaryInfo and tells whether one holds
 * anything. A cursor takes the fields strictly in file order and remembers a failed read, so a run
 * of fields is read first and ok() asked once after it. The result is built in a local and moved
 * out only when every field has fitted.
 */
#include "dwg_summary_info.h"

#include "dxf_text.h"

#include <string_view>

namespace {

constexpr double kMillisecondsPerDay = 86400000.0;

// Reads the little-endian fields of the section in turn; once one reaches
// past the end, every later read fails too.
class SummaryReader {
public:
    explicit SummaryReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    // The position moves only after a check against this, so it never passes the size and the
    // unsigned difference cannot wrap.
    std::size_t left() const { return bytes_.size() - at_; }

    uint32_t word(std::size_t size)
    {
        if (!ok_ || left() < size) {
            ok_ = false;
            return 0;
        }
        uint32_t value = 0;
        // Bytes 34 12 give 0x1234. A size above 4 would shift past the 32 bits.
        for (std::size_t i = 0; i < size; ++i)
            value |= static_cast<uint32_t>(bytes_[at_ + i]) << (8 * i);
        at_ += size;
        return value;
    }

    // A length counting the closing zero, then the bytes; what follows the
    // first zero is not text.
    std::wstring text(const DxfTextDecoder& decoder)
    {
        const std::size_t length = word(2);
        if (!ok_ || left() < length) {
            ok_ = false;
            return {};
        }
        std::string_view bytes(reinterpret_cast<const char*>(bytes_.data() + at_), length);
        at_ += length;
        // Without a zero, find gives npos and substr keeps the whole length.
        bytes = bytes.substr(0, bytes.find('\0'));
        return bytes.empty() ? std::wstring() : decoder.decode(bytes);
    }

    // Days and milliseconds.
    double days()
    {
        // The day count is signed, the milliseconds unsigned: 2 and 43200000 give 2.5.
        const double whole = static_cast<int32_t>(word(4));
        const double part = word(4);
        return whole + part / kMillisecondsPerDay;
    }

private:
    const std::vector<uint8_t>& bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

} // namespace

bool DwgSummaryInfo::holdsAnything() const
{
    for (const std::wstring* value :
         {&title, &subject, &author, &keywords, &comments, &lastSavedBy, &revision, &hyperlinkBase})
        if (!value->empty())
            return true;
    return !custom.empty() || editingTime != 0.0 || created != 0.0 || modified != 0.0;
}

bool readDwgSummaryInfo(const std::vector<uint8_t>& section, const DxfTextDecoder& decoder, DwgSummaryInfo& info)
{
    info = DwgSummaryInfo{};
    if (section.empty())
        return true;
    SummaryReader r(section);
    DwgSummaryInfo read;
    for (std::wstring* value : {&read.title, &read.subject, &read.author, &read.keywords, &read.comments,
                                &read.lastSavedBy, &read.revision, &read.hyperlinkBase})
        *value = r.text(decoder);
    read.editingTime = r.days();
    read.created = r.days();
    read.modified = r.days();
    // Each property takes at least its two lengths.
    const std::size_t count = r.word(2);
    // Tested before the reserve, so a damaged count cannot ask for memory out of proportion to the
    // section: 12 bytes left allow 3 properties, not 4.
    if (!r.ok() || count > r.left() / 4)
        return false;
    read.custom.reserve(count);
    for (std::size_t i = 0; i < count && r.ok(); ++i) {
        // Two statements, since the order in which call arguments are evaluated is not fixed and
        // the name must be read first.
        std::wstring name = r.text(decoder);
        std::wstring value = r.text(decoder);
        read.custom.emplace_back(std::move(name), std::move(value));
    }
    if (!r.ok())
        return false;
    info = std::move(read);
    return true;
}
