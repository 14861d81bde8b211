#pragma once

#include "dxf_pairs.h"

#include <filesystem>
#include <string>
#include <string_view>

// The file side of one save. The header of a DXF file names the handle seed,
// known only once everything else is written, yet comes first: the body is
// written to an unnamed spool file beside the target while the writers run,
// so memory stays small however large the drawing; then the header and the
// body are copied into a new file that is flushed to disk and renamed over
// the target. A save that fails anywhere leaves the target as it was and no
// file behind.
class DxfSaveFile {
public:
    explicit DxfSaveFile(const std::filesystem::path& target);
    ~DxfSaveFile();
    DxfSaveFile(const DxfSaveFile&) = delete;
    DxfSaveFile& operator=(const DxfSaveFile&) = delete;

    // Makes the new file and the spool in the target's folder (for a
    // symbolic link, the folder of the file it names: that file is replaced,
    // the link stays). False with a one-line reason in error.
    bool open(std::wstring& error);

    // Where the body's pairs go once the file is open.
    DxfFileContext& body() { return body_; }

    // Writes head and then the body into the new file, flushes it to disk and
    // renames it over the target; a replaced file keeps its permissions.
    // False with a one-line reason in error, the target untouched.
    bool commit(std::string_view head, std::wstring& error);

private:
    std::filesystem::path target_;   // the file that is replaced
    std::filesystem::path tempPath_; // the new file until it is renamed
    int tempFd_ = -1;
    bool committed_ = false;
    DxfFileContext body_;            // writes to the spool
};
