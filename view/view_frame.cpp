/*
 * Neutral default bodies for everything a view asks of its frame. Queries answer null, false, 0 or
 * an empty list and actions do nothing, so a subclass overrides only what it supports and callers
 * have to cope with these answers.
 */
#include "view_frame.h"

DrawingData* ViewFrame::drawing()
{
    return nullptr;
}

CommandLineLink* ViewFrame::commandWindow()
{
    return nullptr;
}

SelectionPalette* ViewFrame::propertiesPalette()
{
    return nullptr;
}

bool ViewFrame::drawingListsShown() const
{
    // Unlike the other yes-or-no defaults this one is true: the lists count as already showing the
    // drawing.
    return true;
}

void ViewFrame::makeActiveView(CMyView&) {}
void ViewFrame::loadOverlayTextures(bool) {}
void ViewFrame::refillDrawingLists() {}

int ViewFrame::activeTabIndex() const
{
    return 0;
}

int ViewFrame::lastSeenTabIndex() const
{
    return 0;
}

void ViewFrame::setLastSeenTabIndex(int) {}
void ViewFrame::startHoverTimer() {}
void ViewFrame::exchangePageSetup(std::any&) {}

bool ViewFrame::isActiveView(const CMyView&) const
{
    return false;
}

void ViewFrame::clearPaletteObject() {}

bool ViewFrame::showPropertiesPane()
{
    return false;
}

const std::vector<std::wstring>& ViewFrame::pendingRasterFiles() const
{
    // The function returns a reference, so the empty list must outlive the call.
    static const std::vector<std::wstring> none;
    return none;
}

CMyView* ViewFrame::viewOfTab(int) const
{
    return nullptr;
}

void ViewFrame::queueRasterFiles(const std::vector<std::wstring>&) {}

bool ViewFrame::documentModified() const
{
    return false;
}

void ViewFrame::setDocumentModified() {}

void ViewFrame::addBlockToExplorer(const std::shared_ptr<mmBlock>&) {}
