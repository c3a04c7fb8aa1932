#pragma once
// How much of each data file the game is willing to read. Every file beside the program is
// outside input: a pipe, /dev/zero behind a link or a file of gigabytes must end in a clear
// message, not in a frozen screen. Each cap lies well above what our own files need, so only a
// broken or foreign file meets it; the message names the cap and why it is there.
#include <QtGlobal>

namespace Grenzen {

// A word list is read line by line up to the line drawn (line 1235 at most in our longest list).
// A line holds a word of at most six letters and a few fields behind "|"; a line this long is
// no word list.
inline constexpr qsizetype kWoordRegelBytes = 256;
// A word that scrambles into itself is drawn again, with the list read anew each time. A word
// whose letters are not all the same comes out unchanged in at most one draw of four ("aaab"),
// so a thousand such draws in a row only happen with a list of words like "aaaa"; the game then
// gives up on the list. Together with the line cap this bounds the reading of one exercise:
// 1000 draws of at most 1235 lines of 256 bytes.
inline constexpr int kWoordPogingen = 1000;

// The help text: at most 3000 lines, as the help screen holds them, each no wider than a line
// the help window could ever show, and the whole file no larger than those lines together.
inline constexpr int kHelpRegels = 3000;
inline constexpr qsizetype kHelpRegelTekens = 1000;
inline constexpr qsizetype kHelpBytes = 1024 * 1024;

// The score file's caps (the longest name, the largest file) are the score writer's, which alone
// reads that file: kern/TopTienKern.h.

// Pictures (JPEG, WMF) and sounds (WAV effects, MIDI tunes): our largest is about 350 KB.
inline constexpr qsizetype kBeeldBytes = 16 * 1024 * 1024;
// Width and height of a decoded picture. Our largest is 1602 x 1122 (the castles, drawn at twice
// the size for scaled screens); a picture is decoded whole into memory at four bytes a pixel, so
// 4096 x 4096 already takes 64 MB.
inline constexpr int kBeeldPixels = 4096;
inline constexpr qsizetype kWmfBytes = 4 * 1024 * 1024;
inline constexpr qsizetype kGeluidBytes = 16 * 1024 * 1024;
inline constexpr qsizetype kMuziekBytes = 1024 * 1024;

} // namespace Grenzen
