/*
 * Holds one set of flags, built on first use and shared process-wide.
 */
#include "render_flags.h"

RenderFlags& renderFlags()
{
    static RenderFlags flags;
    return flags;
}
