// Data lists a program builds with CONS and APPEND in a loop reach the
// drawing whole, through typed expressions in a session with the Lisp module
// loaded.
#include "lisp_session_fixture.h"

#include "command_line.h"
#include "my_view.h"

#include <regex>

namespace {

class LispConsedListTest : public LispSessionTest {
protected:
    // The (10 x y) pairs of the last entity's data list, in order.
    std::vector<std::wstring> vertices()
    {
        const std::wstring described = evaluate(L"(entget (entlast))");
        const std::wregex pair(LR"(\(10 [^()]*\))");
        std::vector<std::wstring> found;
        for (auto match = std::wsregex_iterator(described.begin(), described.end(), pair);
             match != std::wsregex_iterator(); ++match)
            found.push_back(match->str());
        return found;
    }
};

TEST_F(LispConsedListTest, EntmodTakesAListBuiltByConsAndAppend)
{
    for (const wchar_t* text : {L"pline", L"0,0", L"10,0", L"10,10", L""})
        session.type(text);
    ASSERT_EQ(evaluate(L"(cdr (assoc 0 (entget (entlast))))"), L"\"LWPOLYLINE\"");

    // Twelve vertices by CONS, last first, then two more put in front by APPEND.
    evaluate(L"(setq d (entget (entlast)) pts '() i 0)");
    evaluate(L"(while (< i 12) (setq pts (cons (list 10 (* i 1.0) (* i 2.0)) pts) i (+ i 1)))");
    evaluate(L"(setq more (append (list '(10 30 1) '(10 20 1)) pts))");
    EXPECT_EQ(evaluate(L"(entmod (cons (assoc -1 d) more))"), L"nil");

    std::vector<std::wstring> expected{L"(10 30.000 1.000)", L"(10 20.000 1.000)"};
    for (int i = 11; i >= 0; --i)
        expected.push_back(L"(10 " + std::to_wstring(i) + L".000 " + std::to_wstring(2 * i) + L".000)");
    EXPECT_EQ(vertices(), expected);

    // The lists the entity was changed from are as they were built.
    EXPECT_EQ(evaluate(L"(list (length pts) (length more) (car pts) (last more))"),
              L"(12 14 (10 11.000 22.000) (10 0.000 0.000))");
}

} // namespace
