#pragma once

#include <string>

// The text of a Lisp source file's bytes: UTF-16 (little or big endian) by its
// byte-order mark, else UTF-8 (a byte-order mark skipped) when the bytes are
// valid UTF-8, else Latin-1. Every line end (CR LF, CR, LF) becomes LF.
std::wstring decodeLispSource(const std::string& bytes);
