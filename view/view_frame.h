#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

class CMyView;
class CommandLineLink;
class DrawingData;
class mmBlock;
class SelectionPalette;

// The child frame that owns a view, together with what the view asks of the
// main frame through it. The child frame implements it; every operation
// does nothing by default.
class ViewFrame {
public:
    virtual ~ViewFrame() = default;

    // What the view binds to when its workspace is set up.
    virtual DrawingData* drawing();
    virtual CommandLineLink* commandWindow();
    // The properties palette that the selection sets refresh.
    virtual SelectionPalette* propertiesPalette();

    // Activation. Whether the drawing lists (the block explorer) show this
    // frame's drawing already.
    virtual bool drawingListsShown() const;
    // Makes the view the active view of this frame and of the main frame,
    // remembers this frame and binds the command window and the ribbon
    // combos to it.
    virtual void makeActiveView(CMyView& view);
    // Loads the overlay textures, inverted for a dark background.
    virtual void loadOverlayTextures(bool dark);
    // Refills the block explorer from this drawing.
    virtual void refillDrawingLists();
    // The tab index shown, and the one the frame saw at the last activation.
    virtual int activeTabIndex() const;
    virtual int lastSeenTabIndex() const;
    virtual void setLastSeenTabIndex(int index);
    // Starts the frame's hover timer.
    virtual void startHoverTimer();
    // The per-view page set-up: an empty store takes a copy of the
    // application's printer set-up, a filled one becomes the application's.
    virtual void exchangePageSetup(std::any& viewPageSetup);
    // Whether the view is the active view of the main frame's active frame.
    virtual bool isActiveView(const CMyView& view) const;

    // The properties palette forgets its current object.
    virtual void clearPaletteObject();
    // Shows and activates the Properties pane; false when there is none.
    virtual bool showPropertiesPane();
    // The main frame's queue of raster files waiting for insertion.
    virtual const std::vector<std::wstring>& pendingRasterFiles() const;
    // The drawing view of a tab (0 the Model tab); null when there is none.
    virtual CMyView* viewOfTab(int index) const;
    // Empties that queue and fills it with the files.
    virtual void queueRasterFiles(const std::vector<std::wstring>& files);

    // The modified flag of the frame's active document.
    virtual bool documentModified() const;
    virtual void setDocumentModified();
    // The block explorer shows a block definition just added to the drawing.
    virtual void addBlockToExplorer(const std::shared_ptr<mmBlock>& block);
};
