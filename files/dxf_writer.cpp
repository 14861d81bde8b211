#include "dxf_writer.h"

#include "dxf_memory_output.h"
#include "dxf_write_blocks.h"
#include "dxf_write_header.h"
#include "dxf_write_tables.h"
#include "object.h"

#include <QString>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::wstring fromLocal(const std::string& text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())).toStdWString();
}

std::wstring systemReason(int error)
{
    return fromLocal(std::strerror(error));
}

void setError(std::wstring& error, const std::wstring& what, const std::filesystem::path& path, int errnum)
{
    error = what + L" " + fromLocal(path.native()) + L": " + systemReason(errnum);
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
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

// Creates a new file beside the target: mode 0666 less the umask.
int createTemporary(const std::filesystem::path& target, std::filesystem::path& tempPath)
{
    static std::atomic<unsigned> serial{0};
    const std::filesystem::path folder = target.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = "." + target.filename().string() + ".tmp" + std::to_string(::getpid()) + "-" +
                                 std::to_string(serial++);
        tempPath = folder.empty() ? std::filesystem::path(name) : folder / name;
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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

// Writes the parts into a new file in the target's folder, flushes it to the
// disk and renames it over the target. Any failure removes the new file and
// leaves the target alone.
bool replaceFile(const std::filesystem::path& target, std::initializer_list<std::string_view> parts,
                 std::wstring& error)
{
    const std::filesystem::path finalPath = replacedFile(target);
    std::filesystem::path tempPath;
    const int fd = createTemporary(finalPath, tempPath);
    if (fd < 0) {
        setError(error, L"Cannot create a file beside", finalPath, errno);
        return false;
    }
    auto fail = [&](const wchar_t* what, int errnum) {
        setError(error, what, finalPath, errnum);
        ::unlink(tempPath.c_str());
        return false;
    };

    // A replaced file keeps its permissions.
    struct stat existing {};
    if (::stat(finalPath.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(fd, existing.st_mode & 07777);

    for (std::string_view part : parts) {
        if (!writeAll(fd, part)) {
            const int errnum = errno;
            ::close(fd);
            return fail(L"Cannot write", errnum);
        }
    }
    if (::fsync(fd) != 0) {
        const int errnum = errno;
        ::close(fd);
        return fail(L"Cannot write", errnum);
    }
    if (::close(fd) != 0)
        return fail(L"Cannot write", errno);
    if (::rename(tempPath.c_str(), finalPath.c_str()) != 0)
        return fail(L"Cannot replace", errno);
    syncFolder(finalPath);
    return true;
}

void writeSpaceEntities(DxfWriteContext& ctx, const EntityList& entities)
{
    for (const EntityPtr& entity : entities) {
        if (entity && !entity->erased)
            writeDxfEntities(ctx, *entity);
    }
}

void writeEntitiesSection(DxfWriteContext& ctx)
{
    dxfBeginSection(&ctx.out, DxfSectionEntities);
    ctx.ownerHandle = dxf_handle::ModelSpaceRecord;
    ctx.paperSpace = false;
    ctx.inBlock = false;
    ctx.space = &ctx.drawing.model;
    writeSpaceEntities(ctx, ctx.drawing.model.entities);
    // The first layout is the file's active paper space; the others carry
    // their entities in their blocks.
    const DxfLayoutEntry& first = ctx.layouts.front();
    if (first.space) {
        ctx.ownerHandle = first.recordHandle;
        ctx.paperSpace = true;
        ctx.space = first.space;
        writeSpaceEntities(ctx, first.space->entities);
    }
    ctx.ownerHandle = dxf_handle::ModelSpaceRecord;
    ctx.paperSpace = false;
    ctx.space = &ctx.drawing.model;
    dxfEndSection(&ctx.out);
}

} // namespace

bool writeDxfDrawing(const std::filesystem::path& path, const DrawingData& drawing, ImageDefMap* imageDefs,
                     std::wstring& error)
{
    error.clear();
    if (imageDefs) {
        for (auto& [name, def] : *imageDefs) {
            def.ownerHandleText.clear();
            def.defHandleText.clear();
            def.reactorHandleText.clear();
            def.referenced = false;
        }
    }
    if (path.empty()) {
        error = L"No file name given.";
        return false;
    }

    DxfMemoryOutput body;
    DxfMemoryOutput head;
    if (!body.valid() || !head.valid()) {
        error = L"Not enough memory to save the drawing.";
        return false;
    }
    DxfWriteContext ctx(body.context, drawing, imageDefs);
    dxfPrepareLayouts(ctx);
    dxfPrepareBlocks(ctx);
    writeDxfTablesSection(ctx);
    writeDxfBlocksSection(ctx);
    writeEntitiesSection(ctx);
    dxfBeginSection(&ctx.out, DxfSectionObjects);
    writeDxfObjects(ctx);
    dxfEndSection(&ctx.out);
    dxfWriteText(&ctx.out, 0, "EOF");

    // Every handle is given out now: the seed is the next free one.
    dxfWriteHeaderSection(&head.context, ctx.handleCounter, ctx.currentDimStyleName);
    if (!body.finish() || !head.finish()) {
        error = L"Not enough memory to save the drawing.";
        return false;
    }
    return replaceFile(path, {head.bytes(), body.bytes()}, error);
}
