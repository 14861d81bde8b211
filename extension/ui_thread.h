#pragma once

#include <functional>

// Runs work on the UI thread: directly when called there (or when no
// application object exists), otherwise by a blocking queued call to the
// current host's window. Returns false, without running it, when no host is
// installed for a call from another thread or once closing has begun. The
// UI thread itself never waits for a module thread.
bool onUiThread(const std::function<void()>& work);
// Whether the caller runs on the UI thread.
bool onUiThreadNow();
// From now on calls from module threads return at once.
void beginClosing();
bool closingStarted();
// Tests: allow calls again.
void resetClosing();
