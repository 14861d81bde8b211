#include "message_box.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace {

MessageBoxHandler& handler()
{
    static MessageBoxHandler installed;
    return installed;
}

QWidget* ownerOf(QWidget* parent)
{
    return parent ? parent : QApplication::activeWindow();
}

} // namespace

void showMessageBox(const QString& text, QWidget* parent)
{
    if (handler()) {
        handler()(text, MessageQuestion::Other);
        return;
    }
    QMessageBox::warning(ownerOf(parent), QApplication::applicationDisplayName(), text, QMessageBox::Ok);
}

MessageAnswer askYesNoCancel(const QString& text, QWidget* parent, MessageQuestion question)
{
    if (handler())
        return handler()(text, question);
    const auto answer = QMessageBox::question(ownerOf(parent), QApplication::applicationDisplayName(), text,
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        return MessageAnswer::Yes;
    if (answer == QMessageBox::No)
        return MessageAnswer::No;
    return MessageAnswer::Cancel;
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler replacement)
{
    return std::exchange(handler(), std::move(replacement));
}
