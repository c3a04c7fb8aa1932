#include "toolkit/TopTienOpslag.h"

#include "base/Algemeen.h"
#include "rules/Scorebestand.h"
#include "toolkit/Toolkit.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace {

// The writer's exit statuses.
constexpr int kGedaan = 0;
constexpr int kBezet = 3;
constexpr int kBewarenMislukt = 5;

// How long the game, when it ends, still gives a writer under way to finish its save.
constexpr int kAfrondenMs = 3000;

const QString kCrLf = QStringLiteral("\r\n");

QString BezetTekst(bool bewaren)
{
    return QStringLiteral("Een ander spel is net met de 10 hoogste scores bezig.") + kCrLf + kCrLf +
           (bewaren ? QStringLiteral("Deze score wordt daarom niet bewaard. Je kunt gewoon verder spelen.")
                    : QStringLiteral("De scores kunnen daarom nu niet getoond worden."));
}

// Waits for another game's lock in short steps, painting and running the timers in between; what
// the player does meanwhile waits until the save is over.
void Tussendoor(int ms)
{
    QEventLoop lus;
    QTimer::singleShot(ms, &lus, &QEventLoop::quit);
    lus.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

TopTienOpslag::TopTienOpslag()
{
    // A save under way when the game ends is given a moment to finish, so that the last score
    // is not lost; one that never ends is left to itself (the file stays whole either way).
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (proces_)
            proces_->waitForFinished(kAfrondenMs);
    });
}

TopTienOpslag& TopTienOpslag::Get()
{
    static TopTienOpslag* opslag = new TopTienOpslag;
    return *opslag;
}

QString TopTienOpslag::Pad()
{
    return ::Pad(Toolkit::ProgrammaMap(), QStringLiteral("Data"), QStringLiteral("scores1.dat"));
}

bool TopTienOpslag::ViaSchrijver() const
{
    if (schrijver)
        return true;
#ifdef HUTSEL_GEDEELDE_SCORES
    // The program folder's file leads to the shared one: by the link the package puts there (also
    // when the file itself has gone), or to the very same file.
    const QString gedeeld = QStringLiteral(HUTSEL_GEDEELDE_SCORES);
    const QFileInfo hier(Pad());
    if (hier.isSymLink() && QFileInfo(hier.symLinkTarget()).absoluteFilePath() == gedeeld)
        return true;
    const QFileInfo daar(gedeeld);
    return hier.exists() && daar.exists() && hier.canonicalFilePath() == daar.canonicalFilePath();
#else
    return false;
#endif
}

TopTienOpslag::Schrijver TopTienOpslag::Schrijfprogramma() const
{
    if (schrijver)
        return *schrijver;
#ifdef HUTSEL_GEDEELDE_SCORES
    const QString gedeeld = QStringLiteral(HUTSEL_GEDEELDE_SCORES);
#else
    const QString gedeeld;
#endif
    // The writer is a program of the package, so it lies beside the game, not with the data.
    return {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("hutsel-scores")), {}, gedeeld};
}

bool TopTienOpslag::Bezig() const
{
    return proces_ || !taken_.empty();
}

void TopTienOpslag::BeginOpnieuw()
{
    bestandGemeld_ = false;
}

void TopTienOpslag::Ronde(const QString& naam, double score, int niveau, const TopTienKern::Tabel& tabel, Klaar klaar)
{
    if (!ViaSchrijver()) {
        EigenRonde(TopTienKern::Record{naam.toUtf8().toStdString(), score, static_cast<double>(niveau)}, tabel, klaar);
        return;
    }
    const QByteArray verzoek = TopTien::OpslagNaam(naam).toUtf8() + '\n' + TopTien::GetalTekst(score).toLatin1() + '\n' +
                               QByteArray::number(niveau) + '\n';
    taken_.push_back({QStringLiteral("bewaar"), verzoek, tabel, std::move(klaar)});
    Start();
}

void TopTienOpslag::Lees(const TopTienKern::Tabel& tabel, Klaar klaar)
{
    if (!ViaSchrijver()) {
        EigenRonde(std::nullopt, tabel, klaar);
        return;
    }
    taken_.push_back({QStringLiteral("lees"), {}, tabel, std::move(klaar)});
    Start();
}

void TopTienOpslag::EigenRonde(const std::optional<TopTienKern::Record>& nieuw, TopTienKern::Tabel tabel, const Klaar& klaar)
{
    TopTien::Fout fout;
    {
        TopTien::Bestand bestand(Pad(), wachtMs, Tussendoor);
        if (!bestand.Open()) {
            fout = bestand.fout();
        } else if (nieuw) {
            fout = bestand.Vertaal(TopTienKern::Ronde(bestand.kern(), TopTien::Utf8Tekst, *nieuw, tabel));
        } else {
            TopTienKern::Gelezen gelezen;
            fout = bestand.Vertaal(TopTienKern::Laad(bestand.kern(), TopTien::Utf8Tekst, gelezen));
            if (!fout)
                TopTienKern::ZetInTabel(gelezen.records, tabel);
        }
    } // the lock goes here, before any message
    if (fout.kern.soort == TopTienKern::Fout::Soort::Bezet) {
        Toolkit::MsgBox(BezetTekst(nieuw.has_value()), kProgrammaTitel, Toolkit::Icoon::Informatie);
    } else if (fout) {
        Toolkit::DataFout(fout.bestand, fout.reden);
    } else {
        klaar(tabel);
    }
    emit Gedaan();
}

void TopTienOpslag::Start()
{
    if (proces_ || taken_.empty())
        return;
    const Schrijver s = Schrijfprogramma();
    proces_ = new QProcess(this);
    // Nothing of the game's environment is the writer's business; it clears it anyway.
    proces_->setProcessEnvironment(QProcessEnvironment());
    connect(proces_, &QProcess::finished, this, [this](int status, QProcess::ExitStatus soort) {
        Afgelopen(soort == QProcess::NormalExit ? status : -1);
    });
    connect(proces_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError fout) {
        if (fout == QProcess::FailedToStart)
            Afgelopen(-2);
    });
    proces_->start(s.programma, s.argumenten + QStringList{taken_.front().werkwoord});
    proces_->write(taken_.front().verzoek);
    proces_->closeWriteChannel();
}

void TopTienOpslag::Afgelopen(int status)
{
    if (!proces_ || taken_.empty())
        return;
    QProcess* p = proces_;
    proces_ = nullptr;
    const Taak taak = std::move(taken_.front());
    taken_.pop_front();
    const QByteArray uit = status >= 0 ? p->readAllStandardOutput() : QByteArray();
    const QString regel = status >= 0 ? QString::fromUtf8(p->readAllStandardError()).section(u'\n', 0, 0).trimmed()
                                      : p->errorString();
    p->deleteLater();
    Start(); // the next one runs while this one's result is shown

    if (status == kGedaan) {
        const TopTienKern::Gelezen gelezen = TopTienKern::LeesRecords(uit.toStdString());
        if (gelezen.fout) {
            Meld(taak, -3, QString::fromStdString(gelezen.fout.Regel()));
        } else {
            TopTienKern::Tabel tabel = taak.tabel;
            TopTienKern::ZetInTabel(gelezen.records, tabel);
            taak.klaar(tabel);
        }
    } else {
        Meld(taak, status, regel);
    }
    emit Gedaan();
}

void TopTienOpslag::Meld(const Taak& taak, int status, const QString& regel)
{
    const bool bewaren = taak.werkwoord == u"bewaar";
    if (status == kBezet) {
        Toolkit::MsgBox(BezetTekst(bewaren), kProgrammaTitel, Toolkit::Icoon::Informatie);
        return;
    }
    // Whatever else is wrong with the file stays wrong until the administrator mends it: once a
    // game is enough to hear it.
    if (bestandGemeld_)
        return;
    bestandGemeld_ = true;
    QString reden;
    if (status == -2) {
        reden = QStringLiteral("het programma %1 dat de scores bewaart, start niet (%2)")
                    .arg(QDir::toNativeSeparators(Schrijfprogramma().programma), regel);
    } else if (status < 0) {
        reden = QStringLiteral("het programma dat de scores bewaart, is onderweg gestopt");
    } else if (const TopTienKern::Fout fout = TopTienKern::Fout::UitRegel(regel.toStdString())) {
        reden = TopTien::Woorden(fout);
    } else {
        reden = QStringLiteral("het programma dat de scores bewaart, meldt: %1").arg(regel);
    }
    const QString pad = QDir::toNativeSeparators(Schrijfprogramma().pad);
    const QString tekst = status == kBewarenMislukt
                              ? QStringLiteral("De score kan niet bewaard worden in het bestand ") + pad + u':' + kCrLf +
                                    reden + u'.' + kCrLf + kCrLf + QStringLiteral("Je kunt gewoon verder spelen.")
                              : QStringLiteral("Het bestand ") + pad + QStringLiteral(" met de 10 hoogste scores kan niet gebruikt worden:") +
                                    kCrLf + reden + u'.' + kCrLf + kCrLf +
                                    QStringLiteral("Je kunt gewoon verder spelen, maar de scores worden niet bewaard.");
    Toolkit::MsgBox(tekst, kProgrammaTitel, Toolkit::Icoon::Uitroep);
}
