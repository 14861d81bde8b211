#pragma once

// What the sample module saw, for the tests that load it.
struct SampleRecord {
    // The nine events.
    int created = 0, modified = 0, deleted = 0;
    int opened = 0, closed = 0, started = 0, exiting = 0;
    int begun = 0, ended = 0;
    unsigned int lastCreated = 0;
    wchar_t lastBegin[300] = {};
    wchar_t lastEnd[300] = {};
    // Calls back on the UI thread.
    int wtf1 = 0, wtf2 = 0;
    // The UI entry: the last input handed over.
    int uiCalls = 0;
    int lastInputType = -1;
    double lastX = 0.0, lastY = 0.0;
    int lastDynamicId = 0;
    wchar_t lastText[300] = {};
    // The value entry's last kind.
    int lastValueKind = -1;
    // The commands: the step and sequence of the last call.
    int lastStep = 0;
    unsigned int lastSequence = 0;
    int helloCalls = 0;
    double pointX = 0.0, pointY = 0.0;
    // The line thread: 0 never started, 1 running, 2 finished, 3 gave up.
    int threadStage = 0;
    // The answer the feed of "LINE" brought back.
    wchar_t feedAnswer[300] = {};
};
