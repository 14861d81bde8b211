#pragma once

// Printing the way a user does without a system printer: Ctrl+P pressed in
// the main window with a drawing view focused, the PDF file named when the
// program asks for it.

#include "main_frame.h"
#include "printed_page.h"
#include "print_commands.h"
#include "running_program.h"
#include "wait_for.h"

#include <QFile>
#include <QPrinterInfo>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

// Why a test that makes a drawing with ezdxf and reads its printed PDF
// cannot run here, or "": before the program starts ...
inline std::string printedPdfToolsMissing()
{
    if (!TARVEX_HAVE_EZDXF)
        return "ezdxf is missing";
    if (!havePoppler())
        return "poppler-utils are missing";
    return {};
}

// ... and once it runs (a system printer would take Ctrl+P's print).
inline std::string pdfPrintingMissing()
{
    if (!drawingViewsUseGL())
        return "no GL windows on this platform";
    if (!QPrinterInfo::defaultPrinter().isNull())
        return "a system printer is installed";
    return {};
}

// True once the PDF file is written with something in it; proposed, when
// given, takes the name the program proposed for it.
inline bool printWithCtrlP(CMainFrame* frame, QWidget* viewWidget, const QString& pdf, QString* proposed = nullptr)
{
    const PdfFileChooser previous = setPdfFileChooser([&](const QString& name) {
        if (proposed)
            *proposed = name;
        return pdf;
    });
    frame->activateWindow();
    bool printed = false;
    if (QTest::qWaitForWindowActive(frame, 30000)) {
        viewWidget->setFocus(Qt::OtherFocusReason);
        pressKey(frame, Qt::Key_P, Qt::ControlModifier);
        printed = !::testing::Test::HasFatalFailure() && waitFor([&] { return QFile::exists(pdf) && QFile(pdf).size() > 0; }, 120000);
    }
    setPdfFileChooser(previous);
    return printed;
}
