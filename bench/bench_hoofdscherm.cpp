// From constructing the main screen (its load procedure included) to its first paint.
#include "TestSteun.h"
#include "forms/frmHutsel.h"

#include <QElapsedTimer>
#include <QTest>

namespace {
class EerstePaint : public QObject {
public:
    bool geschilderd = false;
    // Passes the event on with the base class's answer, false, so the form still gets its paint
    // event and really draws. The flag is set just before that drawing, but the wait loop reads it
    // only after processEvents returns.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            geschilderd = true;
        return QObject::eventFilter(o, e);
    }
};
}

class BenchHoofdscherm : public QObject {
    Q_OBJECT
private slots:
    void eersteSchildering()
    {
        Omgeving o;
        // Real-sized pictures, as shipped.
        for (int k = 1; k <= 7; ++k)
            o.KopieerData(QStringLiteral("Beeld/kasteel%1.jpg").arg(k));
        // Unloading and cleaning up belong to the measured block, so their time counts too. The
        // wait ends after 5000 ms at the latest, and the check then fails.
        QBENCHMARK {
            EerstePaint kijker;
            frmHutsel& f = frmHutsel::Get();
            f.installEventFilter(&kijker);
            f.Toon();
            QElapsedTimer t;
            t.start();
            while (!kijker.geschilderd && t.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QVERIFY(kijker.geschilderd);
            f.removeEventFilter(&kijker);
            frmHutsel::Ontlaad();
            RuimOp();
        }
    }
};

QTEST_MAIN(BenchHoofdscherm)
#include "bench_hoofdscherm.moc"
