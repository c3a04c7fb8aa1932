#pragma once

#include <QImage>
#include <QString>

// Each generator returns finished pictures; main.cpp decides where they go.
namespace gb {

// The castles and watercolours are drawn at this many pixels to a pixel of the screen's layout,
// so that they stay sharp when the game is drawn larger.
constexpr int kSchaal = 2;

constexpr int kCastleCount = 7;
constexpr int kWatercolourCount = 13;

QImage castlePicture(int index);        // 0-based, 801 x 561 units
QImage watercolourPicture(int index);   // 0-based, 513 x 377 units

// Writes the toolbar icons, marks, logo, cursor and program icons.
bool writeScreenPictures(const QString &dir);

} // namespace gb
