#pragma once

#include "point.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// A preview image of a pattern. The main frame defines and renders it; the
// model only carries the handle.
class PatternPreview;

// One family of parallel, optionally dashed lines of a hatch pattern.
struct PatternLine {
    double angle = 0.0; // degrees, counter-clockwise
    mmPoint origin;     // a point on one line of the family
    double offsetX = 0.0; // shift along the lines from one line to the next
    double offsetY = 0.0; // distance across the lines from one line to the next
    // Positive a dash, negative a gap of its absolute length, 0 a dot; empty
    // for a continuous line.
    std::vector<double> dashes;

    bool operator==(const PatternLine&) const = default;
};

// A named hatch pattern: the table's records, the main frame's copies with
// their previews, and the pattern a hatch embeds.
class HatchPattern {
public:
    static constexpr std::size_t maxNameLength = 255;
    static constexpr std::size_t maxDescriptionLength = 79;
    static constexpr std::int32_t typePredefined = 1;

    std::wstring name; // a hatch whose pattern is named "SOLID" (any case) is filled
    std::wstring description;
    // Shared handles: copying a pattern copies the handles, not the images.
    std::shared_ptr<const PatternPreview> stripPreview; // 140 x 30
    std::shared_ptr<const PatternPreview> tilePreview;  // 70 x 70
    std::int32_t patternType = typePredefined; // DXF group 76
    double angle = 0.0; // degrees, applied by the hatch
    double scale = 1.0; // applied by the hatch
    std::uint8_t doubleFlag = 0; // DXF group 77; drawing ignores it
    std::vector<PatternLine> lines; // in file order

    HatchPattern() = default;
    HatchPattern(const HatchPattern&) = default;
    // Copies every field; the line list and each dash list deeply.
    HatchPattern& operator=(const HatchPattern&) = default;
    void assign(const HatchPattern& other) { *this = other; }

    void clearLines() { lines.clear(); }
};

// The support file's pattern in the units of a drawing: its lengths are
// inches, so a metric drawing takes origins, spacings and dashes 25.4 times
// as large; an inch drawing takes the pattern as it is.
HatchPattern hatchPatternInDrawingUnits(const HatchPattern& supportPattern, bool metricDrawing);

// Parses a pattern file ("*NAME, description" headers, each followed by lines
// "angle, x-origin, y-origin, delta-x, delta-y [, dash, ...]"; ";;" starts a
// comment) and appends every pattern that has at least one line to out, in
// file order. A file that cannot be opened adds nothing and says nothing; a
// read error shows "ERROR: An unspecified error occurred." through the frame
// services and keeps the patterns read before it.
void readHatchPatternFile(const std::filesystem::path& file, std::vector<HatchPattern>& out);

// The patterns of support/tarv.pat, read once on a worker thread so that the
// main window comes up at once.
//
// Hand-off: the worker fills the list and then sets the done flag (release);
// the UI thread reads the list only after loaded() returned true (acquire),
// and nobody changes it afterwards, so no lock is needed. The worker touches
// no widget: a read error goes to frameServices().messageBox from the worker
// thread, so the installed FrameServices must be in place before the reader
// starts and its messageBox must hand the text to the UI thread (a queued
// call); the no-op default needs nothing.
class HatchPatternTable {
public:
    HatchPatternTable() = default;
    // Waits for a running reader.
    ~HatchPatternTable();
    HatchPatternTable(const HatchPatternTable&) = delete;
    HatchPatternTable& operator=(const HatchPatternTable&) = delete;

    // Starts the reader of supportFolder/tarv.pat on a worker thread of the
    // lowest priority and returns at once. The done flag is set when the
    // reader ends for any reason, a missing file included (the list then
    // stays empty). False, with nothing started, when a reader was started
    // before: the list is filled once.
    bool startLoading(const std::filesystem::path& supportFolder);
    // Blocks until the reader has ended; returns at once when none runs.
    void waitUntilLoaded();

    bool loaded() const { return loaded_.load(std::memory_order_acquire); }
    // The patterns in file order; read only after loaded() returned true.
    const std::vector<HatchPattern>& patterns() const { return patterns_; }

private:
    // The worker's body.
    int loadHatchPatterns(const std::filesystem::path& supportFolder);

    std::vector<HatchPattern> patterns_;
    std::atomic<bool> loaded_{false};
    std::thread worker_;
};

// The process-wide pattern table.
HatchPatternTable& hatchPatternTable();
