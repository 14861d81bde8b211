#pragma once

#include <cxxabi.h>

#include <cstdio>
#include <exception>
#include <string>

// Runs a call into a module. An exception the module lets out stops here:
// the result is false and the program goes on. What it said goes to stderr
// for the module's author.
template <class Call>
bool moduleCallReturned(Call&& call)
{
    try {
        call();
        return true;
    } catch (abi::__forced_unwind&) {
        throw; // a cancelled thread has to finish unwinding
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Extension module exception: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "Extension module exception of an unknown type\n");
    }
    return false;
}

// The upper-case file name of the module that holds the function, for
// messages; empty when the address is in no loaded file.
std::wstring moduleNameOf(const void* function);
