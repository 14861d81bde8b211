/*
 * Looks a name up word by word in the current context's extension string; a null string simply
 * reads as not supported.
 */
#include "gl_extension.h"

#include <GL/gl.h>

#include <cstring>

bool extensionListContains(const char* extensions, const char* name)
{
    if (!extensions || !name || !*name)
        return false;
    const std::size_t nameLength = std::strlen(name);
    const char* end = extensions + std::strlen(extensions);
    // Whole words only: "GL_ARB_multi" must not match "GL_ARB_multisample".
    for (const char* word = extensions; word < end;) {
        const std::size_t wordLength = std::strcspn(word, " ");
        if (wordLength == nameLength && std::strncmp(word, name, nameLength) == 0)
            return true;
        // The step past the last word lands beyond end, so the loop must test with < rather than
        // for equality.
        word += wordLength + 1;
    }
    return false;
}

bool isGLExtensionSupported(const char* name)
{
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensionListContains(extensions, name);
}
