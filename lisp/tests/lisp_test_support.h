#pragma once

#include "lisp_environment.h"
#include "lisp_eval.h"
#include "lisp_global.h"
#include "lisp_printer.h"
#include "lisp_reader.h"

#include <string>

// The printed value and the error text of one typed expression, evaluated
// in the global environment as the module evaluates a typed line.
struct LispOutcome {
    std::wstring value;
    std::wstring error;
};

inline LispOutcome evaluateLine(const std::wstring& text)
{
    LispErrorText error;
    const LispCell value = lispEval(lispRead(text), &globalEnvironment, error);
    return {lispToText(value), std::wstring(error.view())};
}

inline std::string narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}
