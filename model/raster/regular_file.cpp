/*
 * Opens a path for reading only if it names a regular file, and words the reason when it does not.
 * The type is tested by name first and again on the open descriptor, which then becomes the
 * caller's FILE.
 */
#include "regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

RegularFileOpen openRegularFile(const std::string& path, std::FILE*& file)
{
    file = nullptr;
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0)
        return errno == ENOENT || errno == ENOTDIR ? RegularFileOpen::NotFound : RegularFileOpen::CannotOpen;
    if (!S_ISREG(before.st_mode))
        return RegularFileOpen::NotRegular;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? RegularFileOpen::NotFound : RegularFileOpen::CannotOpen;
    // The name may have come to mean something else since the first test; fstat looks at what was
    // really opened.
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return RegularFileOpen::NotRegular;
    }
    // Reads of a regular file never wait; the flag only guarded the open.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // On success the FILE owns the descriptor and fclose closes both; on failure it must be closed
    // here.
    file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return RegularFileOpen::CannotOpen;
    }
    return RegularFileOpen::Opened;
}

std::wstring regularFileFailure(RegularFileOpen answer)
{
    switch (answer) {
    case RegularFileOpen::Opened:
        return {};
    case RegularFileOpen::NotFound:
        return L"the file was not found";
    case RegularFileOpen::NotRegular:
        return L"it is not a regular file";
    case RegularFileOpen::CannotOpen:
        break;
    }
    return L"the file cannot be opened";
}
