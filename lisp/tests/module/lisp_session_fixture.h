#pragma once
// A session with the Lisp module loaded, fed typed expressions.
#include "module_test_support.h"

#include "command_line.h"
#include "my_view.h"

#include <string>

class LispSessionTest : public ModuleHostTest {
protected:
    void SetUp() override { load({QStringLiteral("TarvexLispExtension.tvx")}); }

    // The history's last line after the typed expression has been evaluated.
    std::wstring evaluate(const std::wstring& expression)
    {
        session.type(expression);
        EXPECT_TRUE(pumpUntil([this] { return session.view.extensionCommandId == 0; })) << expression;
        std::wstring text = session.line.history;
        std::erase(text, L'\r');
        while (!text.empty() && text.back() == L'\n')
            text.pop_back();
        return text.substr(text.rfind(L'\n') + 1);
    }
};
