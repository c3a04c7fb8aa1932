/*
 * Turns the bytes of a text file into a QString and cuts such text into lines. Decoding tries
 * UTF-8 on the whole input first, then a one-byte table that has an answer for every value, so
 * DecodeerTekst gives text for any input. The functions share no state.
 */
#include "app/Algemeen.h"

#include <QStringDecoder>

QString SpelerNaam;

bool IsGeldigeUtf8(const QByteArray& bytes)
{
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder converts only when its result becomes a QString, so hasError() depends on this
    // line. Stateless makes a sequence cut off at the end an error too.
    const QString s = dec(bytes);
    return !dec.hasError();
}

QString DecodeerWindows1252(const QByteArray& bytes)
{
    // 0x80..0x9F differ from Latin-1; the five unassigned codes map to themselves.
    static const char16_t hoog[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString s;
    s.resize(bytes.size());
    QChar* out = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Byte 0x80 gives hoog[0], U+20AC; 0xE9 lies past the table and becomes U+00E9.
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(hoog[b - 0x80]) : QChar(b);
    }
    return s;
}

QString DecodeerTekst(const QByteArray& bytes)
{
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = dec(bytes);
    if (dec.hasError())
        return DecodeerWindows1252(bytes);
    if (s.startsWith(QChar(0xFEFF)))
        s.remove(0, 1);
    return s;
}

QStringList SplitsRegels(const QString& tekst)
{
    QStringList regels;
    qsizetype begin = 0;
    const qsizetype n = tekst.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = tekst[i];
        if (c == u'\r' || c == u'\n') {
            regels << tekst.mid(begin, i - begin);
            // Skipping the LF keeps "a" CR LF "b" at two lines, without an empty one between.
            if (c == u'\r' && i + 1 < n && tekst[i + 1] == u'\n')
                ++i;
            begin = i + 1;
        }
    }
    if (begin < n)
        regels << tekst.mid(begin);
    return regels;
}

QString Pad(const QString& map, const QString& sub, const QString& naam)
{
    return map + u'/' + sub + u'/' + naam;
}
