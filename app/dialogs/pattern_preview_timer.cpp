/*
 * Holds the program's one preview builder and drives it from a timer. The table starts loading
 * first; the timer then ticks until the builder reports that it has finished.
 */
#include "pattern_preview_timer.h"

#include "drawing_view_widget.h"
#include "frame_services.h"
#include "offscreen_pictures.h"
#include "start_memory.h"

#include <QTimer>

PatternPreviewBuilder& patternPreviews()
{
    static PatternPreviewBuilder builder;
    return builder;
}

void startPatternPreviews(QObject& owner, const QString& supportFolder)
{
    if (!hatchPatternTable().startLoading(supportFolder.toStdString()))
        return;
    // The check comes after startLoading, so the patterns are read even where nothing can be
    // rendered.
    if (!drawingViewsUseGL())
        return;
    frameServices().showProgress(L"Initializing...");
    auto* timer = new QTimer(&owner);
    timer->setObjectName(QStringLiteral("patternPreviewTimer"));
    timer->setInterval(PatternPreviewBuilder::PeriodMs);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        if (patternPreviews().tick(hatchPatternTable(), frameServices(), offscreenPreviewRenderers())) {
            // Another tick would render everything again, because the builder stays at the end of
            // the table. The timer is deleted later since its own signal is still being delivered.
            timer->stop();
            timer->deleteLater();
            // The pictures are the start's last work.
            returnFreedStartMemoryOnceSettled();
        }
    });
    timer->start();
}
