/*
 * Turns a file's bytes into text and lines, and finds characters that do not belong in text.
 * DecodeerTekst makes the string; SplitsRegels and EersteGeenTekst work on such a string, the
 * latter asking IsGeenTekst about one code point at a time. SpelerNaam is the only changeable
 * state here.
 */
#include "base/Algemeen.h"

#include "kern/TopTienKern.h"

#include <QRegularExpression>
#include <QStringDecoder>

QString SpelerNaam;

bool IsGeldigeUtf8(const QByteArray& bytes)
{
    return TopTienKern::IsGeldigeUtf8(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QString DecodeerWindows1252(const QByteArray& bytes)
{
    // Through ICU: the five codes that Windows-1252 leaves unassigned come out as the control
    // characters of the same number, which IsGeenTekst turns away.
    QStringDecoder dec("windows-1252", QStringDecoder::Flag::Stateless);
    return dec(bytes);
}

QString DecodeerTekst(const QByteArray& bytes)
{
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = dec(bytes);
    // One bad sequence sends the whole file to Windows-1252: the bytes 63 61 66 E9 come out as
    // "café".
    if (dec.hasError())
        return DecodeerWindows1252(bytes);
    // U+FEFF is a format character, which IsGeenTekst would refuse.
    if (s.startsWith(QChar(0xFEFF)))
        s.remove(0, 1);
    return s;
}

bool IsGeenTekst(char32_t c)
{
    // Its category is a symbol, so the switch below would let it pass.
    if (c == 0xFFFD)
        return true;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
        return c != u'\t';
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        return true;
    default:
        return false;
    }
}

qsizetype EersteGeenTekst(QStringView tekst, char32_t* teken)
{
    // Counts characters while i counts code units: "a", U+1F600, U+000B gives 2, not 3.
    qsizetype nr = 0;
    for (qsizetype i = 0; i < tekst.size(); ++i, ++nr) {
        char32_t c = tekst[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < tekst.size() && tekst[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(tekst[i], tekst[i + 1]);
            ++i;
        }
        if (IsGeenTekst(c)) {
            if (teken)
                *teken = c;
            return nr;
        }
    }
    return -1;
}

QString TekenCode(char32_t c)
{
    return QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
}

QString GeenTekstReden(char32_t c)
{
    return QStringLiteral("er staat een teken in dat geen tekst is (%1)").arg(TekenCode(c));
}

QStringList SplitsRegels(const QString& tekst)
{
    // CR LF must come first, or it would split twice and leave an empty line between.
    static const QRegularExpression regeleinde(QStringLiteral("\\r\\n|\\r|\\n"));
    QStringList regels = tekst.split(regeleinde);
    // A line end closes its line; only text after the last one makes a line of its own.
    if (!regels.isEmpty() && regels.last().isEmpty())
        regels.removeLast();
    // Empty text ends up with no lines at all.
    return regels;
}

QString Pad(const QString& map, const QString& sub, const QString& naam)
{
    return map + u'/' + sub + u'/' + naam;
}
