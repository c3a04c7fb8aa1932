#pragma once
// The program title that scrolls through the main screen's caption.
#include <QString>

// 30 spaces and the title: the text the marquee starts from.
QString BeginTitelTekst();
// One tick: the first character moves to the end.
QString RoteerTitel(const QString& tekst);
