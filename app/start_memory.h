#pragma once

// A second after the start's last work, gives the pages that its passing
// work freed (GL contexts and framebuffers made for one job, the pictures'
// rendering, a file's reading) back to the system. Only free pages go:
// nothing in use is touched.
void returnFreedStartMemoryOnceSettled();
