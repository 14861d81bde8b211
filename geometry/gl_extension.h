#pragma once

// Whether the current GL context's extension string (GL_EXTENSIONS) lists
// name as a whole word. False without a context or for a null or empty name.
bool isGLExtensionSupported(const char* name);

// The word test on a given blank-separated extension list.
bool extensionListContains(const char* extensions, const char* name);
