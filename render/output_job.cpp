/*
 * Starts output jobs through the installed starter, and falls back to a plain OutputJob, which
 * never cancels, when there is no starter or it returns null.
 */
#include "output_job.h"

bool OutputJob::advance(int, int)
{
    return true;
}

namespace {

OutputJobStarter& starter()
{
    static OutputJobStarter installed;
    return installed;
}

} // namespace

std::unique_ptr<OutputJob> startOutputJob(const std::wstring& title)
{
    if (const OutputJobStarter& start = starter())
        if (std::unique_ptr<OutputJob> job = start(title))
            return job;
    return std::make_unique<OutputJob>();
}

void setOutputJobStarter(OutputJobStarter starter_)
{
    starter() = std::move(starter_);
}
