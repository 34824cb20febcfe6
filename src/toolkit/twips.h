// Positions and sizes come in twips (1440 a logical inch); a Qt logical pixel is 1/96 inch,
// so 15 twips make one pixel. Every twips value a window uses goes through these helpers.
#pragma once

#include <QColor>
#include <cstdint>

class QWidget;

namespace lernova {

constexpr int kTwipsPerPixel = 15;

// Twips to logical pixels, rounded to the nearest pixel.
constexpr int Tw(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
constexpr int ToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

void PlaceTw(QWidget* widget, int left, int top, int width, int height);
void MoveTw(QWidget* widget, int left, int top);
void SetLeftTw(QWidget* widget, int left);
void SetTopTw(QWidget* widget, int top);
void SetHeightTw(QWidget* widget, int height);
int LeftTw(const QWidget* widget);
int TopTw(const QWidget* widget);
int WidthTw(const QWidget* widget);
int HeightTw(const QWidget* widget);

// A top-level window: fixes its client area and centres it on its screen:
// left = (screen width - window width) / 2, top = (screen height - window height) / 2.
void SetClientSizeTw(QWidget* window, int width, int height);
void CentreOnScreen(QWidget* window);

// Colours are 24-bit values with red in the low byte: 255 is red, 65535 yellow.
QColor VbColour(uint32_t value);
uint32_t ToVbColour(const QColor& colour);
constexpr uint32_t Rgb(int red, int green, int blue) {
    return static_cast<uint32_t>(red) | (static_cast<uint32_t>(green) << 8) |
           (static_cast<uint32_t>(blue) << 16);
}
constexpr uint32_t kRed = Rgb(255, 0, 0);
constexpr uint32_t kBlue = Rgb(0, 0, 255);
constexpr uint32_t kDarkGreen = Rgb(0, 128, 0);
constexpr uint32_t kGreen = Rgb(0, 255, 0);
constexpr uint32_t kYellow = Rgb(255, 255, 0);
constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kBlack = Rgb(0, 0, 0);
constexpr uint32_t kLightOrange = Rgb(255, 224, 192);

}  // namespace lernova
