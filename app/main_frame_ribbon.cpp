// The main frame's ribbon: built once, in the frame's creation.
#include "main_frame.h"

#include "application_menu.h"
#include "layer_combo.h"
#include "linetype_combo.h"
#include "panes_command_window.h"
#include "ribbon.h"
#include "tarvex_app.h"
#include "visual_style.h"

#include <QIcon>
#include <QPalette>

namespace {

CMyVisualStyle& ribbonLook()
{
    static CMyVisualStyle look;
    return look;
}

} // namespace

bool CMainFrame::createRibbon()
{
    if (ribbonBar)
        return false;
    // The standard icons of Qt's own dialogs come from the theme: the light
    // glyphs of its dark variant on a dark look. The ribbon draws its own.
    const bool darkLook = palette().color(QPalette::Button).lightness() < 128;
    QIcon::setThemeName(darkLook ? QStringLiteral("breeze-dark") : QStringLiteral("breeze"));
    ribbonBar = new TarvexRibbon(this);
    layerCombo = new CExtRibbonComboBox(lineTypes, ribbonBar);
    layerCombo->setObjectName(QStringLiteral("layerCombo"));
    lineTypeCombo = new CLTypeRibbonComboBox(lineTypes, ribbonBar);
    lineTypeCombo->setObjectName(QStringLiteral("lineTypeCombo"));
    applicationButton = new ApplicationMenu(ribbonBar);
    ribbonBar->build(layerCombo, lineTypeCombo, applicationButton);
    ribbonBar->setPaintHooks(&ribbonLook());
    setMenuWidget(ribbonBar);

    // A closed list leaves the keyboard with the command line, not with the
    // box, where typed words would pick layers by their first letters.
    auto giveKeyboardBack = [this] {
        if (commandDialog)
            commandDialog->inputLine()->setFocus(Qt::OtherFocusReason);
    };
    connect(layerCombo, &CExtRibbonComboBox::listClosed, this, giveKeyboardBack);
    connect(lineTypeCombo, &CLTypeRibbonComboBox::listClosed, this, giveKeyboardBack);
    connect(ribbonBar, &TarvexRibbon::commandTriggered, this, &CMainFrame::OnCommand);
    connect(applicationButton, &ApplicationMenu::commandTriggered, this, &CMainFrame::OnCommand);
    connect(applicationButton, &ApplicationMenu::recentChosen, this, [](const QString& path) {
        if (CTarvexApp* app = CTarvexApp::instance())
            app->OpenDocumentFile(path);
    });
    return true;
}
