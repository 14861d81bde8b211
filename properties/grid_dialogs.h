#pragma once

#include <cstdint>
#include <string>

class QWidget;

// The dialogs the property grid opens, so that the grid's owner supplies the
// program's own colour dialog and tests supply doubles.
class GridDialogs {
public:
    virtual ~GridDialogs() = default;
    // The colour dialog; true with the chosen colour (red in the low byte) on OK.
    virtual bool chooseColor(QWidget* parent, std::uint32_t& color) = 0;
    // An open-file dialog starting at the path; true with the chosen full path on OK.
    virtual bool chooseFile(QWidget* parent, const std::wstring& path, const std::wstring& filter,
                            std::wstring& chosen) = 0;
    virtual void showMessage(QWidget* parent, const std::wstring& text) = 0;
};
