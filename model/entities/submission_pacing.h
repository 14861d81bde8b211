#pragma once

// The software renderer queues every primitive of a frame until the frame is
// flushed, some 40 to 100 bytes a line: the first frame of a million lines
// held up to 100 MB more for it, and the texts of an annotated plan, each a
// single entity of hundreds of points, most of a gigabyte. Flushing after
// every so many vertices keeps the queue short; the picture is the same.
// Whatever hands GL many points for one entity (texts, hatch patterns)
// counts them where it draws them.
constexpr int VerticesPerFlush = 32768;
// What a stencil fill (a text's glyphs) costs the queue beyond its vertices:
// its clear and state changes hold far more than its points (an annotated
// plan of 20,000 texts kept some 90 MB more queued at one flush in four
// texts than at one a text), so the queue is flushed after each.
constexpr int StencilFillVertices = VerticesPerFlush;

// Counts vertices handed to GL on this thread and flushes once
// VerticesPerFlush of them are queued.
void paceSubmission(int vertices);
