// The word lists we ship: counts, lengths, spelling and no word twice.
#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <QTest>

// Holds the shipped word lists against the system's Dutch dictionary. initTestCase loads the
// dictionary into a set once, before the rows run, and lijst then checks one list per row: first
// the file as a whole, then word by word.
class TstWoordenlijsten : public QObject {
    Q_OBJECT
    QSet<QString> woordenboek_;

private slots:
    void initTestCase()
    {
        QFile f(QStringLiteral("/usr/share/dict/dutch"));
        QVERIFY2(f.open(QIODevice::ReadOnly), "the Dutch dictionary (Debian package wdutch) is missing");
        const QList<QByteArray> regels = f.readAll().split('\n');
        for (const QByteArray& r : regels)
            woordenboek_.insert(QString::fromUtf8(r.trimmed()));
        // A nearly empty dictionary would otherwise have good words reported as misspelt.
        QVERIFY(woordenboek_.size() > 100000);
    }

    void lijst_data()
    {
        QTest::addColumn<int>("lengte");
        QTest::addColumn<int>("regels");
        QTest::newRow("4") << 4 << 377;
        QTest::newRow("5") << 5 << 738;
        QTest::newRow("6") << 6 << 1235;
    }
    void lijst()
    {
        QFETCH(int, lengte);
        QFETCH(int, regels);
        QFile f(QString::fromLocal8Bit(qgetenv("HUTSEL_SRC")) + QStringLiteral("/data/Data/woorden%1letters.txt").arg(lengte));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.endsWith("\r\n"));
        QStringDecoder utf8(QStringDecoder::Utf8);
        // Storing the result as a QString does the decoding, so hasError has to be asked after
        // this line.
        const QString tekst = utf8(bytes);
        QVERIFY(!utf8.hasError());
        QStringList woorden = tekst.split(QStringLiteral("\r\n"));
        // The closing CR LF leaves an empty last piece; it must go before the count, or 377 words
        // would count as 378.
        QCOMPARE(woorden.takeLast(), QString());
        QCOMPARE(woorden.size(), regels);
        QSet<QString> gezien;
        QStringList fout;
        for (const QString& w : woorden) {
            // The split takes out CR LF pairs, so a lone CR or LF would still sit inside a word.
            if (w.contains(u'\n') || w.contains(u'\r'))
                fout << QStringLiteral("line end inside: ") + w;
            if (w.size() != lengte)
                fout << QStringLiteral("length: ") + w;
            if (w != w.toLower())
                fout << QStringLiteral("not lowercase: ") + w;
            if (!woordenboek_.contains(w))
                fout << QStringLiteral("not in the dictionary: ") + w;
            // Looked up before the insert below, or each word would count as its own double.
            if (gezien.contains(w))
                fout << QStringLiteral("twice: ") + w;
            gezien.insert(w);
        }
        QVERIFY2(fout.isEmpty(), qPrintable(fout.join(QStringLiteral(", "))));
    }
};

QTEST_GUILESS_MAIN(TstWoordenlijsten)
#include "tst_woordenlijsten.moc"
