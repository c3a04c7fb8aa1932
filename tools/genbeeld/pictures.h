#pragma once

#include <QImage>
#include <QString>

// Each generator returns finished pictures; main.cpp decides where they go.
namespace gb {

constexpr int kCastleCount = 7;
constexpr int kWatercolourCount = 13;

QImage castlePicture(int index);        // 0-based, 801 x 561
QImage watercolourPicture(int index);   // 0-based, 513 x 377

// Writes the toolbar icons, marks, logo, cursor and program icons.
bool writeScreenPictures(const QString &dir);

} // namespace gb
