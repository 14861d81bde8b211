/*
 * Keeps one process-wide surface format, empty until set, so earlier readers get Qt's default as
 * it stands then.
 */
#include "view_surface_format.h"

#include <optional>

namespace {

std::optional<QSurfaceFormat>& recorded()
{
    static std::optional<QSurfaceFormat> format;
    return format;
}

} // namespace

void setViewSurfaceFormat(const QSurfaceFormat& format)
{
    recorded() = format;
}

QSurfaceFormat viewSurfaceFormat()
{
    return recorded() ? *recorded() : QSurfaceFormat::defaultFormat();
}
