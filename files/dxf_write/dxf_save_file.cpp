#include "dxf_save_file.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::wstring fromLocal(const std::string& text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())).toStdWString();
}

void setError(std::wstring& error, const std::wstring& what, const std::filesystem::path& path, int errnum)
{
    error = what + L" " + fromLocal(path.native()) + L": " + fromLocal(std::strerror(errnum));
}

// Writes all of bytes through put, which writes what it can of a piece and
// returns the count as write(2) does; interrupted calls are repeated.
template <typename Put>
bool putAll(std::string_view bytes, Put put)
{
    while (!bytes.empty()) {
        const ssize_t written = put(bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool writeAll(int fd, std::string_view bytes)
{
    return putAll(bytes, [fd](const char* data, std::size_t size) { return ::write(fd, data, size); });
}

// The file a save replaces: the target itself, or the file a symbolic link
// names (the link stays).
std::filesystem::path replacedFile(const std::filesystem::path& target)
{
    std::error_code ec;
    if (!std::filesystem::is_symlink(target, ec))
        return target;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(target, ec);
    return ec ? target : resolved;
}

// Creates a new file beside the target with the mode, less the umask.
int createTemporary(const std::filesystem::path& target, int access, mode_t mode, std::filesystem::path& tempPath)
{
    static std::atomic<unsigned> serial{0};
    const std::filesystem::path folder = target.parent_path();
    // Appended rather than "." + name, which GCC 12 at -O3 takes for an
    // overlapping copy (a false -Wrestrict).
    std::string hidden(1, '.');
    hidden += target.filename().native();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A name at the limit leaves no room for the marks: its start
        // stands for it (the marks alone tell whose the file is).
        const std::string marks = saveFileMarks(::getpid(), serial++);
        const std::string name = fileNameWithin(hidden, marks) + marks;
        tempPath = folder.empty() ? std::filesystem::path(name) : folder / name;
        const int fd = ::open(tempPath.c_str(), access | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

void syncFolder(const std::filesystem::path& file)
{
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool pwriteAll(int fd, std::string_view bytes, off_t offset)
{
    return putAll(bytes, [fd, &offset](const char* data, std::size_t size) {
        const ssize_t written = ::pwrite(fd, data, size, offset);
        if (written > 0)
            offset += written;
        return written;
    });
}

// Appends size bytes of from, starting at offset, to to: in the kernel where
// the file system allows it, else through a buffer.
bool copyBytes(int from, off_t offset, int to, off_t size)
{
    const off_t end = offset + size;
    while (offset < end) {
        const ssize_t copied =
            ::copy_file_range(from, &offset, to, nullptr, static_cast<std::size_t>(end - offset), 0);
        if (copied > 0)
            continue;
        if (copied == 0) {
            errno = EIO; // the source is shorter than what was written to it
            return false;
        }
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
            return false;
        break;
    }
    std::vector<char> buffer(std::size_t{1} << 20);
    while (offset < end) {
        const auto wanted = static_cast<std::size_t>(std::min<off_t>(end - offset, static_cast<off_t>(buffer.size())));
        const ssize_t got = ::pread(from, buffer.data(), wanted, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got == 0)
                errno = EIO;
            return false;
        }
        if (!writeAll(to, std::string_view(buffer.data(), static_cast<std::size_t>(got))))
            return false;
        offset += got;
    }
    return true;
}

// The name of this machine as a save's marks hold it: letters, digits and
// hyphens only, so the marks read back unambiguously.
const std::string& machineName()
{
    static const std::string name = [] {
        char buffer[256] = {};
        std::string kept;
        if (::gethostname(buffer, sizeof buffer - 1) == 0)
            for (const char* p = buffer; *p && kept.size() < 64; ++p)
                if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') || *p == '-')
                    kept += *p;
        return kept.empty() ? std::string("host") : kept;
    }();
    return name;
}

constexpr std::string_view SaveMark = ".tarvex-save.";

// The process id in ".<file>.tarvex-save.<machine>.<pid>-<n>" when the
// machine is this one; 0 for any other name, another program's files and
// another machine's saves into a shared folder among them.
pid_t saveFileOwner(const std::string& name)
{
    if (name.size() < 8 || name.front() != '.')
        return 0;
    const std::size_t mark = name.rfind(SaveMark);
    if (mark == std::string::npos || mark == 0)
        return 0;
    const std::string_view rest = std::string_view(name).substr(mark + SaveMark.size());
    const std::string& machine = machineName();
    if (rest.size() <= machine.size() + 1 || rest.substr(0, machine.size()) != machine || rest[machine.size()] != '.')
        return 0;
    const std::string_view numbers = rest.substr(machine.size() + 1);
    const std::size_t dash = numbers.find('-');
    const auto digits = [](std::string_view text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    };
    if (dash == std::string_view::npos || dash > 9 || !digits(numbers.substr(0, dash)) ||
        !digits(numbers.substr(dash + 1)))
        return 0;
    return static_cast<pid_t>(std::stol(std::string(numbers.substr(0, dash))));
}

bool readOnly(const std::filesystem::path& file)
{
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    // The mode decides even for a user whom the system lets write anyway.
    return (status.st_mode & 0222) == 0 || ::access(file.c_str(), W_OK) != 0;
}

} // namespace

std::string saveFileMarks(long processId, unsigned serial)
{
    return std::string(SaveMark) + machineName() + "." + std::to_string(processId) + "-" + std::to_string(serial);
}

std::string fileNameWithin(std::string_view name, std::string_view tail)
{
    constexpr std::size_t NameLimit = 255;
    std::size_t length = tail.size() >= NameLimit ? 0 : std::min(name.size(), NameLimit - tail.size());
    // Back to the first byte of a character: continuation bytes are 10xxxxxx.
    while (length > 0 && length < name.size() && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
        --length;
    return std::string(name.substr(0, length));
}

void removeInterruptedSaves(const std::filesystem::path& folder)
{
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const pid_t owner = saveFileOwner(it->path().filename().string());
        if (owner <= 0 || owner == ::getpid())
            continue;
        if (::kill(owner, 0) == 0 || errno != ESRCH)
            continue; // its save may still be running
        std::error_code ignored;
        if (it->is_regular_file(ignored) && !it->is_symlink(ignored))
            std::filesystem::remove(it->path(), ignored);
    }
}

DxfSaveFile::DxfSaveFile(const std::filesystem::path& target) : target_(replacedFile(target)) {}

DxfSaveFile::~DxfSaveFile()
{
    if (tempFd_ >= 0)
        ::close(tempFd_);
    if (!committed_ && !tempPath_.empty())
        ::unlink(tempPath_.c_str());
}

bool DxfSaveFile::fail(std::wstring& error, const wchar_t* what, int errnum)
{
    setError(error, what, target_, errnum);
    return false;
}

bool DxfSaveFile::createNewFile(std::filesystem::path& path, int& fd, std::wstring& error)
{
    fd = createTemporary(target_, O_RDWR, 0666, path);
    if (fd < 0) {
        path.clear();
        return fail(error, L"Cannot create a file beside", errno);
    }
    // A replaced file keeps its permissions.
    struct stat existing {};
    if (::stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(fd, existing.st_mode & 07777);
    return true;
}

bool DxfSaveFile::open(std::wstring& error)
{
    if (readOnly(target_)) {
        error = L"Cannot replace " + fromLocal(target_.native()) + L": the file is read-only";
        return false;
    }
    removeInterruptedSaves(target_.parent_path());
    if (!createNewFile(tempPath_, tempFd_, error))
        return false;

    // The spool has no name: nothing is left behind whatever happens.
    std::filesystem::path spoolPath;
    const int spool = createTemporary(target_, O_RDWR, 0600, spoolPath);
    if (spool < 0)
        return fail(error, L"Cannot create a file beside", errno);
    ::unlink(spoolPath.c_str());
    body_.file = ::fdopen(spool, "w+b");
    if (!body_.file) {
        const int errnum = errno;
        ::close(spool);
        return fail(error, L"Cannot create a file beside", errnum);
    }
    body_.forWriting = true;
    return true;
}

bool DxfSaveFile::placeBody(std::size_t headLength)
{
    if (placed_ || tempFd_ < 0 || !body_.file || !dxfFlush(&body_))
        return false;
    const int spool = ::fileno(body_.file);
    const off_t spooled = ::lseek(spool, 0, SEEK_END);
    const auto room = static_cast<off_t>(headLength);
    if (spooled < 0 || ::lseek(tempFd_, room, SEEK_SET) != room || !copyBytes(spool, 0, tempFd_, spooled))
        return false;
    // The stream shares the new file's offset, now at the end of the body.
    const int streamFd = ::dup(tempFd_);
    std::FILE* stream = streamFd >= 0 ? ::fdopen(streamFd, "wb") : nullptr;
    if (!stream) {
        if (streamFd >= 0)
            ::close(streamFd);
        return false;
    }
    std::fclose(body_.file);
    body_.file = stream;
    placed_ = true;
    headRoom_ = headLength;
    return true;
}

bool DxfSaveFile::commit(std::string_view head, std::wstring& error)
{
    if (tempFd_ < 0 || !body_.file)
        return fail(error, L"Cannot write", EBADF);
    if (!dxfFlush(&body_))
        return fail(error, L"Cannot write", body_.writeError != 0 ? body_.writeError : EIO);
    const off_t bodyStart = placed_ ? static_cast<off_t>(headRoom_) : 0;
    const int bodyFd = placed_ ? tempFd_ : ::fileno(body_.file);
    const off_t bodyEnd = ::lseek(bodyFd, 0, SEEK_END);
    if (bodyEnd < bodyStart)
        return fail(error, L"Cannot write", bodyEnd < 0 ? errno : EIO);

    if (placed_ && head.size() == headRoom_) {
        // The body is in place: the header fills the room in front of it.
        if (!pwriteAll(tempFd_, head, 0))
            return fail(error, L"Cannot write", errno);
    } else if (!placed_) {
        // The body is still spooled: the new file, emptied of whatever a
        // failed move left in it, takes the header and then the spool.
        if (::ftruncate(tempFd_, 0) != 0 || ::lseek(tempFd_, 0, SEEK_SET) != 0 || !writeAll(tempFd_, head) ||
            !copyBytes(bodyFd, 0, tempFd_, bodyEnd))
            return fail(error, L"Cannot write", errno);
    } else {
        // A body behind room of another size is copied after the header into
        // a file of its own.
        std::filesystem::path path;
        int fd = -1;
        if (!createNewFile(path, fd, error))
            return false;
        const bool written = writeAll(fd, head) && copyBytes(bodyFd, bodyStart, fd, bodyEnd - bodyStart);
        const int errnum = errno;
        // The first new file served as the spool.
        ::close(tempFd_);
        ::unlink(tempPath_.c_str());
        tempFd_ = fd;
        tempPath_ = path;
        if (!written)
            return fail(error, L"Cannot write", errnum);
    }
    if (::fsync(tempFd_) != 0)
        return fail(error, L"Cannot write", errno);
    const int fd = tempFd_;
    tempFd_ = -1;
    if (::close(fd) != 0)
        return fail(error, L"Cannot write", errno);
    if (::rename(tempPath_.c_str(), target_.c_str()) != 0)
        return fail(error, L"Cannot replace", errno);
    committed_ = true;
    syncFolder(target_);
    return true;
}
