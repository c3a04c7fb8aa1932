// The agreement screen: in and out of it from the middle of a series, its text, its links and
// its cursor.
#include "TestSteun.h"
#include "forms/frmGebruik.h"
#include "forms/frmHutsel.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QUrlQuery>

namespace {

// The text is read from the source tree, which HUTSEL_SRC must point to; without the file the
// whole run stops. CR LF becomes LF because toPlainText() gives its lines that way, and the two
// are compared whole.
QString Overeenkomst()
{
    QFile f(QString::fromLocal8Bit(qgetenv("HUTSEL_SRC")) + QStringLiteral("/toolkit/tekst/overeenkomst.txt"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no agreement text");
    return QString::fromUtf8(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// This goes in as a user does, by a click on the main screen, so that screen must be shown first.
// Tests that need only the agreement call frmGebruik::Get() and Toon() themselves.
frmGebruik& OpenVanafHoofdscherm()
{
    QTest::mouseClick(frmHutsel::Get().imgInfo, Qt::LeftButton);
    return frmGebruik::Get();
}

} // namespace

// Every test begins with an Omgeving of its own, before it touches a form. It also keeps the links
// that were clicked, so that links() can look at them.
class TstGebruik : public QObject {
    Q_OBJECT
private slots:
    // A series is brought halfway, with changed settings and a half typed answer. The agreement is
    // then opened and closed, and everything the user could see or had set is compared with what
    // it was. At the end one more answer shows that the series still works and does not merely
    // look the same.
    void terugNaarDezelfdeReeks()
    {
        Omgeving o;
        // The words are "vi" and three digits, as in vi007, so "xxxxx" is sure to be a wrong
        // answer.
        o.SchrijfLijst(5, 738, [](int i) { return QStringLiteral("vi%1").arg(i, 3, 10, QLatin1Char('0')); });
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        QTest::mouseClick(f.imgInstellen, Qt::LeftButton);
        QTest::mouseClick(f.opt2, Qt::LeftButton);
        QTest::mouseClick(f.opt8, Qt::LeftButton);
        QTest::mouseClick(f.chkGeluid, Qt::LeftButton);
        QTest::mouseClick(f.cmdInstellen, Qt::LeftButton);
        QTest::mouseClick(f.cmdStarten, Qt::LeftButton);
        // The right answer is fetched anew each time, since the word changes after an answer.
        // Right, wrong, right gives 2 + 0 + 2 = 4 points after 3 exercises, the numbers checked
        // below.
        for (const bool goed : {true, false, true}) {
            f.txtAntwoord->setText(goed ? f.txtWoord : QStringLiteral("xxxxx"));
            QTest::mouseClick(f.cmdControleer, Qt::LeftButton);
        }
        f.txtAntwoord->setText(QStringLiteral("vi"));
        const QString woord = f.Woord, geschud = f.lblWoord->text();
        const qint16 punten = f.Punten, nr = f.OefeningNr;
        QCOMPARE(punten, qint16(4));
        QCOMPARE(nr, qint16(3));

        frmGebruik& g = OpenVanafHoofdscherm();
        QVERIFY(g.isVisible());
        // The main screen is hidden but stays loaded, and that is what keeps the series alive.
        QVERIFY(frmHutsel::IsGeladen());
        QVERIFY(!f.isVisible());

        // Alt+A is the button's key.
        QVERIFY(QTest::qWaitForWindowActive(&g));
        QTest::keyClick(&g, Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(!frmGebruik::IsGeladen()); // the button shows itself pressed for a moment
        // The address must be the same: a form that was unloaded and made again would have lost
        // its series, and "f" would no longer refer to it.
        QCOMPARE(&frmHutsel::Get(), &f);
        QVERIFY(f.isVisible());
        QCOMPARE(f.Woord, woord);
        QCOMPARE(f.lblWoord->text(), geschud);
        QCOMPARE(f.txtAntwoord->text(), QStringLiteral("vi"));
        QCOMPARE(f.Punten, punten);
        QCOMPARE(f.OefeningNr, nr);
        QCOMPARE(f.lblScore->text(), QStringLiteral("4"));
        QCOMPARE(f.lblMaxScore->text(), QStringLiteral("3"));
        QVERIFY(f.opt2->isChecked() && f.opt8->isChecked() && !f.chkGeluid->isChecked());
        QCOMPARE(f.AantalOef, qint16(20));
        QVERIFY(f.cmdControleer->isVisible() && f.cmdControleer->isEnabled());

        // The series simply goes on.
        f.txtAntwoord->setText(f.txtWoord);
        QTest::mouseClick(f.cmdControleer, Qt::LeftButton);
        // One more right answer adds 2 points to the 4, and one exercise to the 3.
        QCOMPARE(f.Punten, qint16(6));
        QCOMPARE(f.OefeningNr, qint16(4));
    }

    void tekstLeesbaarMaarVast()
    {
        Omgeving o;
        frmHutsel::Get().Toon();
        frmGebruik& g = OpenVanafHoofdscherm();
        QCOMPARE(g.windowTitle(), QStringLiteral("   DORVEX - Uw partner in educatieve software"));
        QCOMPARE(g.cmdSluit->text(), QStringLiteral("Ik heb de overeenkomst gelezen en ga &akkoord"));
        const QString tekst = Overeenkomst();
        QCOMPARE(g.Text2->toPlainText(), tekst);
        QCOMPARE(g.Text2->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0));
        // The text must be longer than its box, or the checks on scrolling below would prove
        // nothing.
        QVERIFY(g.Text2->verticalScrollBar()->maximum() > 0);

        // Typing changes nothing; moving through it and selecting work.
        g.Text2->setFocus();
        QTest::keyClicks(g.Text2, QStringLiteral("abc"));
        QTest::keyClick(g.Text2, Qt::Key_Delete);
        QTest::keyClick(g.Text2, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(g.Text2->toPlainText(), tekst);
        // The selection runs from the caret to the end, so it covers the whole text only if the
        // caret was still at the top after the typing. The sizes are compared and not the texts,
        // because selectedText() puts another character where the line ends are.
        QCOMPARE(g.Text2->textCursor().selectedText().size(), tekst.size());
        // The end of the text is on screen. Where exactly the bar stops depends on the fonts'
        // fractional line heights, so the check is on the caret, not on the bar's maximum.
        QVERIFY(g.Text2->verticalScrollBar()->value() > 0);
        QVERIFY2(g.Text2->viewport()->rect().contains(g.Text2->cursorRect()),
                 "the end of the agreement is not scrolled into view");

        // Opened again, it starts from the top.
        QTest::mouseClick(g.cmdSluit, Qt::LeftButton);
        QVERIFY(!frmGebruik::IsGeladen());
        RuimOp();
        frmGebruik& weer = OpenVanafHoofdscherm();
        // The screen was left scrolled to the end with all its text selected, so these checks fail
        // if any of that is carried over.
        QCOMPARE(weer.Text2->verticalScrollBar()->value(), 0);
        QCOMPARE(weer.Text2->textCursor().position(), 0);
        QVERIFY(!weer.Text2->textCursor().hasSelection());
    }

    // The agreement reads as paragraphs that the box wraps: inside a paragraph every line but the
    // last is filled, with no short piece left over from a line broken by hand.
    void tekstInAlineas()
    {
        Omgeving o;
        frmGebruik& g = frmGebruik::Get();
        g.Toon();
        QTextDocument* doc = g.Text2->document();
        // The document keeps a margin on both sides, which the lines cannot use; only the rest
        // counts as width to be filled.
        const qreal breedte = g.Text2->viewport()->width() - 2 * doc->documentMargin();
        QList<qreal> alinea; // the widths of the lines of the paragraph read so far
        int alineas = 0;
        QStringList kort;
        // This judges the paragraph gathered so far and clears it for the next. The last line is
        // left out, as it may be short. With 400 px to fill, any other line under 240 px is
        // reported. An empty list adds nothing to the count, so several empty lines in a row do
        // not make extra paragraphs.
        auto sluitAf = [&] {
            for (int i = 0; i + 1 < alinea.size(); ++i)
                if (alinea[i] < 0.6 * breedte)
                    kort << QStringLiteral("paragraph %1, line %2: %3 of %4 px").arg(alineas + 1).arg(i + 1).arg(alinea[i]).arg(breedte);
            alineas += !alinea.isEmpty();
            alinea.clear();
        };
        // Each line of the text file is a block here, and only an empty block ends a paragraph.
        // Blocks that follow each other directly are taken together, so a line broken by hand
        // shows up as a short line in the middle.
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            if (b.text().isEmpty()) {
                sluitAf();
                continue;
            }
            doc->documentLayout()->blockBoundingRect(b); // lays the block out as the box shows it
            const QTextLayout* l = b.layout();
            QVERIFY(l->lineCount() > 0);
            for (int i = 0; i < l->lineCount(); ++i)
                alinea << l->lineAt(i).naturalTextWidth();
        }
        // The last paragraph need not have an empty line after it, so it is closed here.
        sluitAf();
        QVERIFY2(kort.isEmpty(), qPrintable(kort.join(QStringLiteral("; "))));
        QCOMPARE(alineas, 10);
    }

    // The button's caption stands on one line, whole, "akkoord" included.
    void knopOpEenRegel()
    {
        Omgeving o;
        frmGebruik& g = frmGebruik::Get();
        g.Toon();
        // The caption is measured from the picture of the button, as that shows what is really
        // drawn. The picture is in device pixels, so the border of 3 px is multiplied by the pixel
        // ratio and the measured ink divided by it: at a ratio of 2 the search starts at pixel 6.
        const QImage beeld = g.cmdSluit->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const qreal d = beeld.devicePixelRatio();
        // The rectangle starts empty and grows with every dark pixel, until it just encloses the
        // caption. The outer 3 px are left out to keep the button's edge from counting as ink.
        QRect inkt;
        for (int y = qRound(3 * d); y < beeld.height() - qRound(3 * d); ++y)
            for (int x = qRound(3 * d); x < beeld.width() - qRound(3 * d); ++x)
                if (qGray(beeld.pixel(x, y)) < 90)
                    inkt |= QRect(x, y, 1, 1);
        const QFontMetricsF maat(g.cmdSluit->font());
        // The caption is measured without its "&", which only marks the shortcut key and takes no
        // room.
        const qreal tekst = maat.horizontalAdvance(QStringLiteral("Ik heb de overeenkomst gelezen en ga akkoord"));
        // Two lines of text would be about twice the font's height, well over the 1.3 allowed. The
        // width below must match the whole sentence to within 4 px, so a word cut off is noticed
        // too.
        QVERIFY2(inkt.height() / d < 1.3 * maat.height(), qPrintable(QStringLiteral("%1 px high").arg(inkt.height() / d)));
        QVERIFY2(qAbs(inkt.width() / d - tekst) <= 4, qPrintable(QStringLiteral("%1 px of %2").arg(inkt.width() / d).arg(tekst)));
    }

    void links()
    {
        Omgeving o;
        frmGebruik& g = frmGebruik::Get();
        g.Toon();
        QCOMPARE(g.lblMail->text(), QStringLiteral("info@dorvex.example"));
        QCOMPARE(g.lblURL->text(), QStringLiteral("https://www.dorvex.example/"));
        // The addresses fit their labels.
        for (QLabel* l : {static_cast<QLabel*>(g.lblMail), static_cast<QLabel*>(g.lblURL)})
            QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), qPrintable(l->objectName()));

        // The mail link is clicked twice, with the other in between, to show that a link works
        // again after its first use.
        QTest::mouseClick(g.lblMail, Qt::LeftButton);
        QTest::mouseClick(g.lblURL, Qt::LeftButton);
        QTest::mouseClick(g.lblMail, Qt::LeftButton);
        QCOMPARE(o.links.size(), 3);
        const QUrl mail = o.links[0];
        // The encoded form is what a mail program receives: a space must be %20 and a comma %2C.
        // Decoding the subject further down shows that it still reads as the sentence that was
        // meant.
        QCOMPARE(mail.toString(QUrl::FullyEncoded),
                 QStringLiteral("mailto:info@dorvex.example?subject=Een%20bedenking%2C%20een%20vraagje%2C%20...%20voor%20DORVEX."));
        QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
        QCOMPARE(mail.path(), QStringLiteral("info@dorvex.example"));
        QCOMPARE(QUrlQuery(mail).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("Een bedenking, een vraagje, ... voor DORVEX."));
        QCOMPARE(o.links[1], QUrl(QStringLiteral("https://www.dorvex.example/")));
        QCOMPARE(o.links[2], mail);
        // The screen stays as it was.
        QVERIFY(frmGebruik::IsGeladen() && g.isVisible());
    }

    void handBovenDeLinks()
    {
        Omgeving o;
        frmGebruik& g = frmGebruik::Get();
        for (QWidget* link : {static_cast<QWidget*>(g.lblMail), static_cast<QWidget*>(g.lblURL)}) {
            const QCursor c = link->cursor();
            // This shape means that the cursor has a picture of its own. The hot spot is the pixel
            // of that picture that does the pointing, so it has to move along if the picture
            // changes.
            QCOMPARE(c.shape(), Qt::BitmapCursor);
            QCOMPARE(c.pixmap().size(), QSize(32, 32));
            QCOMPARE(c.hotSpot(), QPoint(11, 1));
        }
        // The captions next to the links, the logo and the form itself keep the arrow, so the hand
        // shows only what can be clicked.
        for (QWidget* ander : {static_cast<QWidget*>(g.lblEmail), static_cast<QWidget*>(g.lblWebsite),
                               static_cast<QWidget*>(g.imgDorvex), static_cast<QWidget*>(&g)})
            QCOMPARE(ander->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!g.curHand->isVisible());
        QVERIFY(!g.imgDorvex->pixmap().isNull());
    }

    void sluitVerzoekIsDeKnop()
    {
        Omgeving o;
        frmHutsel::Get().Toon();
        frmGebruik& g = OpenVanafHoofdscherm();
        // The request to close is itself refused, hence the false, but it does the work of the
        // button: the agreement is gone at once and the main screen is back. No waiting is needed
        // here, unlike with Alt+A.
        QVERIFY(!g.close());
        QVERIFY(!frmGebruik::IsGeladen());
        QVERIFY(frmHutsel::Get().isVisible());
    }
};

// These tests show real widgets, so they need the full GUI application.
QTEST_MAIN(TstGebruik)
#include "tst_gebruik.moc"
