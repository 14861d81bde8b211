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
// its state changes hold far more than its points. Each flush makes the
// renderer's threads meet, so a flush after every text (20,000 on an
// annotated plan) took most of the first frame's time; one in eight texts
// keeps that frame under the memory its drawing took to read.
constexpr int StencilFillVertices = VerticesPerFlush / 8;

// Counts vertices handed to GL on this thread and flushes once
// VerticesPerFlush of them are queued.
void paceSubmission(int vertices);
