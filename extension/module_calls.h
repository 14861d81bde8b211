#pragma once

#include <cxxabi.h>

#include <cstdio>
#include <exception>
#include <string>

// An exception's text (UTF-8) as wide text.
std::wstring faultText(const std::string& what);

// Runs a call into a module. An exception the module lets out stops here:
// the result is false, the program goes on, and what the exception said is
// kept in fault (when given) for the message that reports it.
template <class Call>
bool moduleCallReturned(Call&& call, std::wstring* fault = nullptr)
{
    std::string what;
    try {
        call();
        return true;
    } catch (abi::__forced_unwind&) {
        throw; // a cancelled thread has to finish unwinding
    } catch (const std::exception& error) {
        what = error.what();
    } catch (...) {
        what = "an exception of an unknown type";
    }
    std::fprintf(stderr, "Extension module exception: %s\n", what.c_str());
    if (fault)
        *fault = faultText(what);
    return false;
}

// The report of a failed call: the warning, then what the exception said.
std::wstring withFault(const std::wstring& warning, const std::wstring& fault);

// The upper-case file name of the module that holds the function, for
// messages; empty when the address is in no loaded file.
std::wstring moduleNameOf(const void* function);
