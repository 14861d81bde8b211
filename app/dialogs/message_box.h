#pragma once

#include <QString>

#include <functional>

class QWidget;

// Every message box of the program goes through here, so tests can capture
// the text instead of showing a box.

// A message with an OK button.
void showMessageBox(const QString& text, QWidget* parent = nullptr);

// A question with Yes, No and Cancel buttons. Questions that code answers
// without a user (tests, scripted runs) are named by their kind; a message
// with an OK button is Other.
enum class MessageAnswer { Yes, No, Cancel };
enum class MessageQuestion { Other, ReplaceFileAfterLosses };
MessageAnswer askYesNoCancel(const QString& text, QWidget* parent = nullptr,
                             MessageQuestion question = MessageQuestion::Other);

// Replaces the boxes: the handler gets each text and kind and gives the
// answer (ignored for an OK box). An empty handler shows real boxes again.
// Returns the handler installed before.
using MessageBoxHandler = std::function<MessageAnswer(const QString& text, MessageQuestion question)>;
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);
