// Windows metafiles: our own farewell picture, the two habits of libwmf's SVG writer that we
// undo, and files that cannot be drawn.
#include "TestSteun.h"
#include "toolkit/Wmf.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>
#include <QtEndian>

namespace {

// Writes a placeable metafile of `breedte` x `hoogte` logical units, record by record.
class MetafileBouwer {
public:
    // Appends one record: its length, the function number, the parameter words, then raw bytes.
    // The length counts 16-bit words and includes its own two words and the function word, hence
    // the 3. The bitmap record below has 11 words and 88 bytes of tail: 3 + 11 + 44 = 58. The tail
    // must have an even number of bytes, or the halving drops one and a reader loses the start of
    // the next record.
    void Record(quint16 functie, const QList<quint16>& woorden, const QByteArray& staart = {})
    {
        QByteArray r;
        const quint32 lengte = 3 + woorden.size() + staart.size() / 2;
        Zet32(r, lengte);
        Zet16(r, functie);
        for (quint16 w : woorden)
            Zet16(r, w);
        r += staart;
        records_ += r;
        // The file header must state the longest record, also in words, so it is tracked as
        // records come in.
        grootste_ = std::max(grootste_, lengte);
    }

    // Puts the 22-byte placeable header and the 18-byte metafile header before the collected
    // records. It adds the end record to the builder itself, so call it once, after the last
    // Record.
    QByteArray Klaar(qint16 breedte, qint16 hoogte)
    {
        // This comes before the headers are made, because the size and the longest record written
        // there must count it.
        Record(0x0000, {}); // end of file
        QByteArray kop;
        Zet32(kop, 0x9AC6CDD7u);
        Zet16(kop, 0);
        for (qint16 v : {qint16(0), qint16(0), breedte, hoogte})
            Zet16(kop, static_cast<quint16>(v));
        // Units per inch. Together with the box above it gives the picture its physical size.
        Zet16(kop, 1440);
        Zet32(kop, 0);
        // The checksum is the exclusive or of the ten words written so far (20 bytes), so it can
        // only be taken once the other fields are in place.
        quint16 controle = 0;
        for (int i = 0; i < kop.size(); i += 2)
            controle ^= qFromLittleEndian<quint16>(kop.constData() + i);
        Zet16(kop, controle);

        QByteArray hoofd;
        Zet16(hoofd, 1);      // on disk
        Zet16(hoofd, 9);      // header words
        Zet16(hoofd, 0x0300); // version
        // The file size in words covers this 18-byte header and the records, but not the placeable
        // header in front.
        Zet32(hoofd, (18 + records_.size()) / 2);
        Zet16(hoofd, 4);      // room for our pens and brushes
        Zet32(hoofd, grootste_);
        Zet16(hoofd, 0);
        return kop + hoofd + records_;
    }

    // Metafiles are little-endian, so the bytes are put in that order whatever the machine's own
    // is.
    static void Zet16(QByteArray& b, quint16 v)
    {
        char d[2];
        qToLittleEndian(v, d);
        b.append(d, 2);
    }
    static void Zet32(QByteArray& b, quint32 v)
    {
        char d[4];
        qToLittleEndian(v, d);
        b.append(d, 4);
    }

private:
    QByteArray records_;
    quint32 grootste_ = 0;
};

constexpr quint16 kSetWindowOrg = 0x020B, kSetWindowExt = 0x020C, kSetBkMode = 0x0102,
                  kCreateBrush = 0x02FC, kSelectObject = 0x012D, kRectangle = 0x041B, kStretchDib = 0x0F43,
                  kCreatePen = 0x02FA;

// A window of 100 x 100 units without a pen, so that fills have no outline.
MetafileBouwer Begin()
{
    // The pen is the first object created and so gets number 0. A brush that a test creates next
    // is number 1, which is why the tests select 1.
    MetafileBouwer m;
    m.Record(kSetWindowOrg, {0, 0});
    m.Record(kSetWindowExt, {100, 100});
    m.Record(kCreatePen, {5 /* PS_NULL */, 0, 0, 0, 0});
    m.Record(kSelectObject, {0});
    return m;
}

// Writes a file under the program folder of this test's Omgeving and returns its full path. The
// name may hold a subfolder, but that must exist already, as opening a file does not create it.
QString Schrijf(const Omgeving& o, const QString& naam, const QByteArray& inhoud)
{
    const QString pad = QDir(o.ProgrammaMap()).filePath(naam);
    QFile f(pad);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(pad));
    f.write(inhoud);
    return pad;
}

// Draws and puts the reason of a failure in the test log, as the callers only check for a null
// image. At the default size a window of 100 units gets two pixels per unit: unit 50 is pixel 100.
QImage Teken(const QString& pad, QSize grootte = QSize(200, 200))
{
    QString fout;
    const QImage beeld = Wmf::Teken(pad, grootte, &fout);
    if (beeld.isNull())
        qWarning("not drawn: %s", qPrintable(fout));
    return beeld;
}

// Linux lists the files mapped into a process here, so a library that was loaded at run time shows
// up too. When the list cannot be opened the answer is false.
bool LibwmfGeladen()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libwmf"); // libwmf-0.2 and libwmflite-0.2
}

} // namespace

// Qt Test runs the slots in the order of declaration, and the first one needs a process that has
// not drawn anything yet. Keep new tests below it.
class TstWmf : public QObject {
    Q_OBJECT
private slots:
    // Runs first: libwmf is not part of every start, only of the picture that needs it.
    void libwmfKomtMetDeTekening()
    {
        QVERIFY(!LibwmfGeladen());
        Omgeving o;
        o.KopieerData(QStringLiteral("Beeld/hond.wmf"));
        QVERIFY(!Teken(o.ProgrammaMap() + QStringLiteral("/Beeld/hond.wmf")).isNull());
        QVERIFY(LibwmfGeladen());
    }

    void onzeHondIsGetekend()
    {
        Omgeving o;
        o.KopieerData(QStringLiteral("Beeld/hond.wmf"));
        const QImage beeld = Teken(o.ProgrammaMap() + QStringLiteral("/Beeld/hond.wmf"), QSize(377, 313));
        QVERIFY(!beeld.isNull());
        QCOMPARE(beeld.size(), QSize(377, 313));
        int gekleurd = 0;
        QSet<QRgb> kleuren;
        for (int y = 0; y < beeld.height(); ++y)
            for (int x = 0; x < beeld.width(); ++x) {
                const QRgb p = beeld.pixel(x, y);
                kleuren.insert(p);
                // White and see-through pixels do not count as drawn. Of the 377 x 313 = 118001
                // pixels more than 11800 must pass this.
                if (qAlpha(p) == 255 && (p & 0xFFFFFF) != 0xFFFFFF)
                    ++gekleurd;
            }
        // A drawing, not an empty or a one-colour area: a good part is coloured, in many shades.
        QVERIFY2(gekleurd > beeld.width() * beeld.height() / 10, qPrintable(QString::number(gekleurd)));
        QVERIFY2(kleuren.size() > 20, qPrintable(QString::number(kleuren.size())));
    }

    void vlakIsDekkendBijDoorzichtigeAchtergrond()
    {
        Omgeving o;
        MetafileBouwer m = Begin();
        m.Record(kSetBkMode, {1}); // TRANSPARENT
        // A colour takes two words, the low one first.
        m.Record(kCreateBrush, {0 /* BS_SOLID */, 0xFF00, 0x0000, 0}); // COLORREF 0x0000FF00: green
        m.Record(kSelectObject, {1});
        // Metafile parameters run in reverse: bottom, right, top, left.
        m.Record(kRectangle, {100, 100, 0, 0});
        const QImage beeld = Teken(Schrijf(o, QStringLiteral("groen.wmf"), m.Klaar(100, 100)));
        QVERIFY(!beeld.isNull());
        QCOMPARE(QColor(beeld.pixel(100, 100)), QColor(0, 255, 0));
        // Checked apart, because a QColor made from a QRgb ignores its alpha: a see-through green
        // would pass the line above.
        QCOMPARE(qAlpha(beeld.pixel(100, 100)), 255);
    }

    void ingebedPlaatjeStaatOpZijnPlaats()
    {
        Omgeving o;
        // A red 4 x 4 bitmap stretched over the bottom-right quarter.
        QByteArray dib;
        MetafileBouwer::Zet32(dib, 40);
        MetafileBouwer::Zet32(dib, 4);
        MetafileBouwer::Zet32(dib, 4);
        MetafileBouwer::Zet16(dib, 1);
        MetafileBouwer::Zet16(dib, 24);
        // The remaining six header fields are zero, which among other things means uncompressed
        // pixels.
        for (int i = 0; i < 6; ++i)
            MetafileBouwer::Zet32(dib, 0);
        // The length is given because the text starts with a zero byte and would otherwise count
        // as empty. Each row is 4 x 3 = 12 bytes, already a multiple of four, so it needs no
        // padding.
        for (int i = 0; i < 16; ++i)
            dib.append("\x00\x00\xff", 3); // blue, green, red
        MetafileBouwer m = Begin();
        // A white ground over the whole window gives the picture its extent.
        m.Record(kCreateBrush, {0, 0xFFFF, 0x00FF, 0});
        m.Record(kSelectObject, {1});
        m.Record(kRectangle, {100, 100, 0, 0});
        m.Record(kStretchDib, {0x0020, 0x00CC /* SRCCOPY */, 0, 4, 4, 0, 0, 50, 50, 50, 50}, dib);
        const QImage beeld = Teken(Schrijf(o, QStringLiteral("rood.wmf"), m.Klaar(100, 100)));
        QVERIFY(!beeld.isNull());
        // The bitmap covers units 50 to 100 both ways, so pixels 100 to 200. Two points inside it
        // must be red, and one in each of the two upper quarters must still be white.
        QCOMPARE(QColor(beeld.pixel(150, 150)), QColor(255, 0, 0));
        QCOMPARE(QColor(beeld.pixel(180, 120)), QColor(255, 0, 0));
        QCOMPARE(QColor(beeld.pixel(50, 50)), QColor(Qt::white));
        QCOMPARE(QColor(beeld.pixel(150, 50)), QColor(Qt::white));
    }

    // The first column chooses how the file is made, the second is a part of the message that
    // Wmf::Teken must give.
    void onbruikbaar_data()
    {
        QTest::addColumn<QString>("wat");
        QTest::addColumn<QString>("reden");
        QTest::newRow("te groot") << "ijl" << "het bestand is groter dan 4 MB (zo groot is geen tekening van het spel)";
        QTest::newRow("leeg") << "leeg" << "leeg";
        QTest::newRow("geen metafile") << "onzin" << "metafile";
        QTest::newRow("afgebroken") << "afgebroken" << "metafile";
    }
    void onbruikbaar()
    {
        QFETCH(QString, wat);
        QFETCH(QString, reden);
        Omgeving o;
        const QString pad = QDir(o.ProgrammaMap()).filePath(QStringLiteral("Beeld/hond.wmf"));
        if (wat == QLatin1String("ijl")) {
            // The cast comes before the shift, since 1 << 32 does not fit an int. The result is 4
            // GiB.
            MaakIjlBestand(pad, qint64(1) << 32);
        } else if (!MaakNietGewoon(wat, pad)) {
            // Stays empty unless one of the two cases below fills it.
            QByteArray inhoud;
            if (wat == QLatin1String("onzin"))
                inhoud = QByteArray("Dit is geen tekening maar gewoon een stukje tekst.\r\n").repeated(40);
            if (wat == QLatin1String("afgebroken")) {
                QFile echt(QString::fromLocal8Bit(qgetenv("HUTSEL_SRC")) + QStringLiteral("/data/Beeld/hond.wmf"));
                QVERIFY(echt.open(QIODevice::ReadOnly));
                // Only the beginning of our real picture, so the file starts as a proper metafile
                // and then breaks off.
                inhoud = echt.read(300);
            }
            Schrijf(o, QStringLiteral("Beeld/hond.wmf"), inhoud);
        }
        QString fout;
        // Taken after the file is made, so that reading the real picture above is not counted
        // against the drawing.
        const qint64 voor = GelezenDoorProces();
        QVERIFY(Wmf::Teken(pad, QSize(100, 100), &fout).isNull());
        QVERIFY2(fout.contains(reden), qPrintable(fout));
        // Nothing past the few bytes written here is read: not the pipe, not the zeros.
        QVERIFY(GelezenDoorProces() - voor < 8192);
    }
};

QTEST_MAIN(TstWmf)
#include "tst_wmf.moc"
