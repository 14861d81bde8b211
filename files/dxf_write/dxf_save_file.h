#pragma once

#include "dxf_pairs.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// Removes the new files that saves into this folder left when their process
// ended before it could rename or remove them (a kill, a power cut): names
// ".<file>" + saveFileMarks of this machine and of a process that no longer
// runs. No other file is touched: another program's hidden files, and the
// saves another machine makes into a shared folder, stay.
void removeInterruptedSaves(const std::filesystem::path& folder);

// What a save's new file has after ".<file>": ".tarvex-save.<machine>.<pid>-<serial>",
// the machine's name in letters, digits and hyphens.
std::string saveFileMarks(long processId, unsigned serial);

// The longest start of name (whole characters of UTF-8) that with tail
// after it fits the 255 bytes a file name may have; tail is not cut.
std::string fileNameWithin(std::string_view name, std::string_view tail);

// The file side of one save. The header of a DXF file names the handle seed,
// known only once everything else is written, yet comes first. The body
// starts in an unnamed spool file beside the target; once the writer can
// tell the header's length (placeBody), the body moves into the new file
// behind room for the header and goes on there directly, so memory stays
// small however large the drawing and the body is copied at most once in
// the kernel. At the end the header goes in front, the file is flushed to
// disk and renamed over the target. A header of another length than the
// room left goes with the body into a second new file instead. A save that
// fails anywhere leaves the target as it was and no file behind.
class DxfSaveFile {
public:
    explicit DxfSaveFile(const std::filesystem::path& target);
    ~DxfSaveFile();
    DxfSaveFile(const DxfSaveFile&) = delete;
    DxfSaveFile& operator=(const DxfSaveFile&) = delete;

    // Makes the new file and the spool in the target's folder (for a
    // symbolic link, the folder of the file it names: that file is replaced,
    // the link stays). A target that is read-only is refused. What earlier
    // saves left there is removed first (removeInterruptedSaves). False with
    // a one-line reason in error.
    bool open(std::wstring& error);

    // Where the body's pairs go once the file is open.
    DxfFileContext& body() { return body_; }

    // From here on the body goes into the new file behind headLength bytes
    // left for the header; what the spool holds moves there. False, with the
    // body still spooled, when it has moved already or the move failed (a
    // failed write shows again at commit).
    bool placeBody(std::size_t headLength);

    // Writes head and then the body into the new file, flushes it to disk and
    // renames it over the target; a replaced file keeps its permissions.
    // False with a one-line reason in error, the target untouched.
    bool commit(std::string_view head, std::wstring& error);

private:
    // A new file beside the target with the target's permissions; false with
    // the reason in error.
    bool createNewFile(std::filesystem::path& path, int& fd, std::wstring& error);
    bool fail(std::wstring& error, const wchar_t* what, int errnum);

    std::filesystem::path target_;   // the file that is replaced
    std::filesystem::path tempPath_; // the new file until it is renamed
    int tempFd_ = -1;
    bool committed_ = false;
    bool placed_ = false;            // the body writes into the new file
    std::size_t headRoom_ = 0;       // bytes left for the header there
    DxfFileContext body_;            // writes to the spool, then the new file
};
