// COMMAND feeds each of its texts whole as one line, however long.
#include "lisp_session_fixture.h"

#include "drawing_data.h"
#include "object.h"
#include "text.h"

#include <string>

namespace {

using LispCommandTextTest = LispSessionTest;

TEST_F(LispCommandTextTest, CommandFeedsTextsOfAnyLengthWhole)
{
    // 10 characters a piece, blanks among them.
    evaluate(L"(defun text-of (n / s) (setq s \"\") (repeat n (setq s (strcat s \"abcd efgh \"))) s)");
    const struct {
        const wchar_t* expression;
        std::size_t length;
    } rows[] = {
        {L"(substr (text-of 30) 1 299)", 299}, // the most the request record holds
        {L"(text-of 30)", 300},
        {L"(text-of 500)", 5000},
    };
    for (const auto& row : rows) {
        evaluate(std::wstring(L"(command \"TEXT\" ") + row.expression + L" \"0,0\" \"2.5\" \"\")");
        const auto& entities = session.drawing.model.entities;
        ASSERT_FALSE(entities.empty());
        const auto* text = dynamic_cast<const mmText*>(entities.back().get());
        ASSERT_NE(text, nullptr) << session.historyTail(300);
        std::wstring expected;
        while (expected.size() < row.length)
            expected += L"abcd efgh ";
        expected.resize(row.length);
        EXPECT_EQ(text->text, expected) << row.length;
        EXPECT_EQ(session.view.commandId, 0) << row.length;
    }
}

} // namespace
