/*
 * Collects a context's pairs in a memory stream that finish() closes before bytes() shows them;
 * the outcome is kept, so later calls repeat it.
 */
#include "dxf_memory_output.h"

#include <cstdio>
#include <cstdlib>

DxfMemoryOutput::DxfMemoryOutput()
{
    context.forWriting = true;
    context.file = open_memstream(&data_, &size_);
}

DxfMemoryOutput::~DxfMemoryOutput()
{
    if (context.file) {
        std::fclose(context.file);
        context.file = nullptr;
    }
    // The stream's buffer is the caller's to free, once the stream is closed.
    std::free(data_);
}

bool DxfMemoryOutput::finish()
{
    if (finished_)
        return finishedOk_;
    finished_ = true;
    if (!context.file)
        return false;
    bool ok = !context.writeFailed;
    if (ok && !context.writeBuffer.empty())
        ok = std::fwrite(context.writeBuffer.data(), 1, context.writeBuffer.size(), context.file) ==
             context.writeBuffer.size();
    context.writeBuffer.clear();
    // Closing brings data_ and size_ up to date, so bytes() stays empty until then.
    ok &= std::fclose(context.file) == 0;
    context.file = nullptr;
    finishedOk_ = ok;
    return ok;
}

std::string_view DxfMemoryOutput::bytes() const
{
    return finished_ && data_ ? std::string_view(data_, size_) : std::string_view();
}
