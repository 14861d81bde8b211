// The last input handed to a module whole, however long it was typed.
#include "module_test_support.h"

#include "my_view.h"

#include <vector>

namespace {

using InputTextApiTest = ModuleHostTest;

// The reported length is the full typed length even when the copy is cut. At most size - 1
// characters are copied, since the end mark takes one place: 10 typed into 10 gives 9, and 5000
// into 1 gives an empty string.
TEST_F(InputTextApiTest, GivesTheWholeLengthAndCopiesWhatFits)
{
    // Marks a size of 0, where not even an end mark may be written.
    constexpr std::size_t nothing = std::size_t(-1);
    const struct {
        std::size_t typed;
        std::size_t size;
        std::size_t copied;
    } rows[] = {
        {0, 10, 0},
        {5, 10, 5},
        {9, 10, 9},
        {10, 10, 9},
        {5000, 6000, 5000},
        {5000, 1, 0},
        {5, 0, nothing},
        {TvInputTextSize + 7, TvInputTextSize + 8, TvInputTextSize + 7},
    };
    for (const auto& row : rows) {
        session.view.inputText = std::wstring(row.typed, L'x');
        // The four spare characters keep buffer[row.size] readable and show a write past the given
        // size.
        std::vector<wchar_t> buffer(row.size + 4, L'#');
        std::size_t length = 12345;
        GetInputText(buffer.data(), row.size, length);
        EXPECT_EQ(length, row.typed) << row.typed << " in " << row.size;
        if (row.copied == nothing) {
            EXPECT_EQ(buffer[0], L'#');
            continue;
        }
        EXPECT_EQ(std::wstring(buffer.data()), std::wstring(row.copied, L'x')) << row.typed << " in " << row.size;
        EXPECT_EQ(buffer[row.size], L'#') << "nothing beyond the given size";
    }
    // Only the length asked for.
    std::size_t length = 0;
    GetInputText(nullptr, 0, length);
    // The view still holds the input of the last row.
    EXPECT_EQ(length, TvInputTextSize + 7);

    // With no view the values stay as the caller set them.
    context.viewOpen = false;
    length = 77;
    wchar_t buffer[4] = {L'#', L'#', L'#', L'#'};
    GetInputText(buffer, 4, length);
    EXPECT_EQ(length, 77u);
    EXPECT_EQ(buffer[0], L'#');
}

} // namespace
