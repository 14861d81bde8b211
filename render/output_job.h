#pragma once

#include <functional>
#include <memory>
#include <string>

// A long output job (a print, a plot) as the user follows it: what it shows
// while it runs ends with the object.
class OutputJob {
public:
    virtual ~OutputJob() = default;
    // done of total steps. The windows may repaint meanwhile, so a GL caller
    // makes its context current again afterwards. False once the user
    // cancelled: the job stops and leaves no file behind.
    virtual bool advance(int done, int total);
};

// Makes the job's feedback for a title such as "Printing". The application
// installs one that shows a busy cursor and a progress dialog; the default
// shows nothing and never cancels.
using OutputJobStarter = std::function<std::unique_ptr<OutputJob>(const std::wstring& title)>;
std::unique_ptr<OutputJob> startOutputJob(const std::wstring& title);
// Installs a starter; an empty one goes back to the silent default.
void setOutputJobStarter(OutputJobStarter starter);
