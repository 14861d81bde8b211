#pragma once

class CMyView;
class mmObject;

// The entity a drawing command running in the view is still making: it is
// in the drawing so that it shows, but until the command finishes it no
// part of it. Null when no such command runs.
mmObject* unfinishedEntity(const CMyView& view);

// Keeps the unfinished entity out of the drawing while it lives (a save
// writes what is finished only), then puts it back as it was.
class UnfinishedEntityHidden {
public:
    explicit UnfinishedEntityHidden(const CMyView* view);
    ~UnfinishedEntityHidden();
    UnfinishedEntityHidden(const UnfinishedEntityHidden&) = delete;
    UnfinishedEntityHidden& operator=(const UnfinishedEntityHidden&) = delete;

private:
    mmObject* hidden_ = nullptr;
};
