#pragma once

// A session of the program run in a forked child and killed with SIGKILL,
// as a crash ends it, and the user's settings and data it shares with the
// next start.
#include "temp_environment.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

// One user's settings and data for the killed program and the next start.
struct SharedHome {
    ScopedTempDir root;
    std::string config() const { return root.file("config"); }
    std::string data() const { return root.file("data"); }
    // Points the process's settings and data folders here.
    void enter() const
    {
        ::setenv("XDG_CONFIG_HOME", config().c_str(), 1);
        ::setenv("XDG_DATA_HOME", data().c_str(), 1);
    }
};

// Runs the session in a forked program, which writes `ready` when it is done
// and then waits; kills it with SIGKILL once ready is there. False when it
// ended or timed out first.
inline bool runAndKill(const std::string& tmp, const std::string& ready, const std::function<void()>& session)
{
    const pid_t program = ::fork();
    if (program < 0)
        return false;
    if (program == 0) {
        ::setenv("TMPDIR", tmp.c_str(), 1);
        session();
        if (::testing::Test::HasFailure())
            ::_exit(2);
        std::ofstream(ready) << "ready";
        for (;;)
            ::pause();
    }
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 1200 && !std::filesystem::exists(ready) && !ended; ++i) {
        ended = ::waitpid(program, &status, WNOHANG) == program;
        ::usleep(50000);
    }
    const bool done = std::filesystem::exists(ready);
    ::kill(program, SIGKILL);
    if (!ended)
        ::waitpid(program, &status, 0);
    return done;
}

inline void stampHourAgo(const std::string& path)
{
    QFile stamped(QString::fromStdString(path));
    ASSERT_TRUE(stamped.open(QIODevice::ReadWrite));
    ASSERT_TRUE(stamped.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
}
