#pragma once

#include "linetype_table.h"
#include "message_box.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// One QApplication per test with message boxes captured.
class DialogTest : public ::testing::Test {
protected:
    DialogTest()
    {
        setMessageBoxHandler([this](const QString& text, MessageQuestion) {
            messages.append(text);
            return MessageAnswer::Yes;
        });
        app = std::make_unique<QApplication>(argc_, argv_);
    }
    ~DialogTest() override
    {
        app.reset();
        setMessageBoxHandler({});
    }

    // Runs work once the next modal dialog is up (the dialog is the active
    // modal widget then).
    static void whenModal(std::function<void(QWidget*)> work)
    {
        QTimer::singleShot(0, [work = std::move(work)] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            work(modal);
        });
    }

    // ByLayer, ByBlock, Continuous and two dashed types.
    static std::vector<LineType> sampleLineTypes()
    {
        return {{L"ByLayer", L"", {}, 0.0},
                {L"ByBlock", L"", {}, 0.0},
                {L"Continuous", L"", {}, 0.0},
                {L"DASHED", L"", {0.5, -0.25}, 0.75},
                {L"DOT", L"", {0.0, -0.25}, 0.25}};
    }

    QStringList messages;
    std::unique_ptr<QApplication> app;

private:
    int argc_ = 1;
    char programName_[10] = "app_tests";
    char* argv_[2] = {programName_, nullptr};
};
