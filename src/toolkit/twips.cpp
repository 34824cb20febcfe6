/*
 * Places and measures widgets in twips and converts packed colours to and from QColor. The setters
 * round to whole pixels while the getters multiply the pixels back, so a value read can differ
 * from the one set: 100 twips become 7 pixels and read back as 105.
 */
#include "toolkit/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace lernova {

void PlaceTw(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(Tw(left), Tw(top), Tw(width), Tw(height));
}

void MoveTw(QWidget* widget, int left, int top) {
    widget->move(Tw(left), Tw(top));
}

void SetLeftTw(QWidget* widget, int left) {
    widget->move(Tw(left), widget->y());
}

void SetTopTw(QWidget* widget, int top) {
    widget->move(widget->x(), Tw(top));
}

void SetHeightTw(QWidget* widget, int height) {
    widget->resize(widget->width(), Tw(height));
}

int LeftTw(const QWidget* widget) {
    return ToTwips(widget->x());
}
int TopTw(const QWidget* widget) {
    return ToTwips(widget->y());
}
int WidthTw(const QWidget* widget) {
    return ToTwips(widget->width());
}
int HeightTw(const QWidget* widget) {
    return ToTwips(widget->height());
}

// The size is fixed first because the centring is worked out from it.
void SetClientSizeTw(QWidget* window, int width, int height) {
    window->setFixedSize(Tw(width), Tw(height));
    CentreOnScreen(window);
}

void CentreOnScreen(QWidget* window) {
    QScreen* screen = window->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->geometry();
    // The frame is known only once the window has been shown; before that it is the client area.
    const QSize size = window->isVisible() ? window->frameGeometry().size() : window->size();
    // The screen's origin counts: on a 1920-pixel-wide screen starting at x = 1920, a 400-pixel
    // window goes to 1920 + 760 = 2680.
    window->move(area.x() + (area.width() - size.width()) / 2,
                 area.y() + (area.height() - size.height()) / 2);
}

// Bits above the low 24 are dropped: 0xC0E0FF gives red 255, green 224, blue 192.
QColor VbColour(uint32_t value) {
    return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                  static_cast<int>((value >> 16) & 0xFFu));
}

uint32_t ToVbColour(const QColor& colour) {
    return Rgb(colour.red(), colour.green(), colour.blue());
}

}  // namespace lernova
