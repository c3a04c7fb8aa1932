#pragma once
// Windows metafiles (WMF): drawn by libwmf into SVG, then painted by Qt's SVG renderer. Only
// Wmf.cpp sees libwmf: its headers define U8, U16 and U32 as macros.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class QLabel;

namespace Wmf {

// The metafile as SVG text; empty, with the reason in `fout`, when it cannot be read.
QByteArray NaarSvg(const QByteArray& metafile, QString* fout = nullptr);

// The metafile in the file `pad`, stretched over a transparent image of `grootte` pixels; a null
// image, with the reason in `fout`, when the file is missing or cannot be read.
QImage Teken(const QString& pad, QSize grootte, QString* fout = nullptr);

// Puts the metafile, stretched to the control, into an image control. A missing or unreadable
// file is a data-file failure (reported, program ends); returns false then.
bool LaadMetafile(QLabel* doel, const QString& pad);

} // namespace Wmf
