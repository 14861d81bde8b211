#pragma once
// Characters typed as a keyboard types them: the key of the character, its
// text, and Shift held around the ones a US layout puts behind Shift. The
// keys go to whichever widget of the window has the keyboard at each step.
#include <QCoreApplication>
#include <QString>
#include <QTest>
#include <QWidget>

inline bool typedWithShift(QChar c)
{
    static const QString shifted = QStringLiteral("~!@#$%^&*()_+{}|:\"<>?");
    return shifted.contains(c) || (c.isUpper() && c.unicode() < 0x80);
}

inline void typeCharacter(QWidget* window, QChar c)
{
    const bool shift = typedWithShift(c);
    const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    // Qt names a character's key by its upper-case code.
    const auto key =
        static_cast<Qt::Key>(c == QLatin1Char(' ') ? static_cast<int>(Qt::Key_Space) : c.toUpper().unicode());
    if (shift)
        QTest::sendKeyEvent(QTest::Press, window->focusWidget(), Qt::Key_Shift, QString(), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Press, window->focusWidget(), key, QString(c), modifiers);
    QCoreApplication::processEvents();
    QTest::sendKeyEvent(QTest::Release, window->focusWidget(), key, QString(c), modifiers);
    if (shift)
        QTest::sendKeyEvent(QTest::Release, window->focusWidget(), Qt::Key_Shift, QString(), Qt::ShiftModifier);
    QCoreApplication::processEvents();
}

inline void typeCharacters(QWidget* window, const QString& text)
{
    for (QChar c : text)
        typeCharacter(window, c);
}

// A line typed into the view, as a keyboard types it, and Enter.
inline void enterTyped(QWidget* window, QWidget* viewWidget, const QString& text)
{
    viewWidget->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    typeCharacters(window, text);
    QTest::keyClick(window->focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
}
