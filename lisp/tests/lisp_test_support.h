#pragma once

#include "lisp_environment.h"
#include "lisp_eval.h"
#include "lisp_global.h"
#include "lisp_printer.h"
#include "lisp_reader.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <cstddef>
#include <functional>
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

// Runs the body on a thread with the given stack size and waits for it.
inline void onThreadWithStack(std::size_t stackSize, const std::function<void()>& body)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, stackSize), 0);
    pthread_t thread;
    auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&body)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}
