// Typing any characters into a control, one key each, as a keyboard layout or an input method
// delivers them (QTest::keyClicks takes Latin-1 only).
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace lernova {

inline void TypeText(QWidget* box, const QString& text) {
    for (const char32_t c : text.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, character);
        QApplication::sendEvent(box, &release);
    }
}

}  // namespace lernova
