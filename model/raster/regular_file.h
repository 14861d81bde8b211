#pragma once

#include <cstdio>
#include <memory>
#include <string>

// A FILE that closes when it goes out of scope.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opening a file that must hold data: a FIFO would block the reading thread
// until some writer came, a device may answer forever and a folder reads as
// nothing. Such names are refused without being opened, and the open itself
// never waits, so a FIFO put in the file's place meanwhile cannot hold the
// program either.
enum class RegularFileOpen { Opened, NotFound, NotRegular, CannotOpen };

// Opens path (UTF-8) for reading in binary mode when it is a regular file
// (after symbolic links); file is null unless the answer is Opened.
RegularFileOpen openRegularFile(const std::string& path, std::FILE*& file);

// Why the file was not opened, as a reader's failure says it; empty for
// Opened.
std::wstring regularFileFailure(RegularFileOpen answer);
