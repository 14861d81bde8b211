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

// The text with places to break in its long words (paths of 255-byte names
// have no spaces): after each "/" and every 32 characters of a word, never
// inside a character. The box then wraps it to its width, not the screen's.
QString breakableText(const QString& text)
{
    constexpr int LongestPiece = 32;
    constexpr QChar ZeroWidthSpace(0x200B);
    QString shown;
    shown.reserve(text.size() + text.size() / LongestPiece);
    int piece = 0;
    for (const QChar c : text) {
        shown += c;
        if (c.isSpace()) {
            piece = 0;
        } else if (!c.isHighSurrogate() && (c == QLatin1Char('/') || ++piece >= LongestPiece)) {
            shown += ZeroWidthSpace;
            piece = 0;
        }
    }
    return shown;
}

} // namespace

void showMessageBox(const QString& text, QWidget* parent)
{
    if (handler()) {
        handler()(text, MessageQuestion::Other);
        return;
    }
    QMessageBox::warning(ownerOf(parent), QApplication::applicationDisplayName(), breakableText(text), QMessageBox::Ok);
}

MessageAnswer askYesNoCancel(const QString& text, QWidget* parent, MessageQuestion question)
{
    if (handler())
        return handler()(text, question);
    const auto answer = QMessageBox::question(ownerOf(parent), QApplication::applicationDisplayName(), breakableText(text),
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
