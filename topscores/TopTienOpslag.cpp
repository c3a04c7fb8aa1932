#include "topscores/TopTienOpslag.h"

#include "base/Algemeen.h"
#include "rules/TopTien.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace {

using TopTienKern::Uitgang;

// How long the game, when it ends, still gives a writer under way to finish its save.
constexpr int kAfrondenMs = 3000;

const QString kCrLf = QStringLiteral("\r\n");

QString BezetTekst(bool bewaren)
{
    return QStringLiteral("Een ander spel is net met de 10 hoogste scores bezig.") + kCrLf + kCrLf +
           (bewaren ? QStringLiteral("Deze score wordt daarom niet bewaard. Je kunt gewoon verder spelen.")
                    : QStringLiteral("De scores kunnen daarom nu niet getoond worden."));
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

TopTienOpslag::Schrijver TopTienOpslag::Schrijfprogramma(const QString& programmaMap)
{
    if (schrijver)
        return *schrijver;
    // The writer is one of the programs, so it lies beside the game, not with the data.
    const QString programma = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("hutsel-scores"));
#ifdef HUTSEL_GEDEELDE_SCORES
    // The package's writer knows its file and takes no path from anyone.
    Q_UNUSED(programmaMap)
    return {programma, {}, QStringLiteral(HUTSEL_GEDEELDE_SCORES), true};
#else
    const QString pad = Pad(programmaMap, QStringLiteral("Data"), QStringLiteral("scores1.dat"));
    return {programma, {pad}, pad, false};
#endif
}

bool TopTienOpslag::Bezig() const
{
    return proces_ || !taken_.empty();
}

void TopTienOpslag::BeginOpnieuw()
{
    bestandGemeld_ = false;
}

void TopTienOpslag::Bewaar(const QString& programmaMap, const QString& naam, int score, int niveau, Klaar klaar)
{
    const QByteArray verzoek = TopTien::OpslagNaam(naam).toUtf8() + '\n' + QByteArray::number(score) + '\n' +
                               QByteArray::number(niveau) + '\n';
    taken_.push_back({QStringLiteral("bewaar"), verzoek, Schrijfprogramma(programmaMap), std::move(klaar)});
    Start();
}

void TopTienOpslag::Lees(const QString& programmaMap, Klaar klaar)
{
    taken_.push_back({QStringLiteral("lees"), {}, Schrijfprogramma(programmaMap), std::move(klaar)});
    Start();
}

void TopTienOpslag::Start()
{
    if (proces_ || taken_.empty())
        return;
    const Schrijver& s = taken_.front().schrijver;
    proces_ = new QProcess(this);
    // Nothing of the game's environment is the writer's business; it clears it anyway.
    proces_->setProcessEnvironment(QProcessEnvironment());
    connect(proces_, &QProcess::finished, this, [this](int status, QProcess::ExitStatus soort) {
        Afgelopen(soort == QProcess::NormalExit ? status : -1);
    });
    connect(proces_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError fout) {
        if (fout == QProcess::FailedToStart)
            Afgelopen(-1);
    });
    proces_->start(s.programma, s.argumenten + QStringList{taken_.front().werkwoord});
    proces_->write(taken_.front().verzoek);
    proces_->closeWriteChannel();
}

// `status`: the writer's exit status, or -1 when it did not start or did not end by itself.
void TopTienOpslag::Afgelopen(int status)
{
    if (!proces_ || taken_.empty())
        return;
    QProcess* p = proces_;
    proces_ = nullptr;
    const Taak taak = std::move(taken_.front());
    taken_.pop_front();
    const QByteArray uit = status >= 0 ? p->readAllStandardOutput() : QByteArray();
    QString regel = status >= 0 ? QString::fromUtf8(p->readAllStandardError()).section(u'\n', 0, 0).trimmed() : QString();
    if (status < 0) {
        regel = p->error() == QProcess::FailedToStart
                    ? QStringLiteral("het programma %1 dat de scores bewaart, start niet (%2)")
                          .arg(QDir::toNativeSeparators(p->program()), p->errorString())
                    : QStringLiteral("het programma dat de scores bewaart, is onderweg gestopt");
    }
    p->deleteLater();
    Start(); // the next one runs while this one's result is shown

    TopTienUitkomst uitkomst;
    if (status == static_cast<int>(Uitgang::Gedaan)) {
        TopTienKern::Gelezen gelezen = TopTienKern::LeesRecords(uit.toStdString());
        if (gelezen.fout)
            uitkomst = Mislukt(taak, static_cast<int>(Uitgang::BestandGeweigerd), QString::fromStdString(gelezen.fout.Regel()));
        else
            uitkomst.records = std::move(gelezen.records);
    } else {
        uitkomst = Mislukt(taak, status, regel);
    }
    taak.klaar(uitkomst);
    emit Gedaan();
}

TopTienUitkomst TopTienOpslag::Mislukt(const Taak& taak, int status, const QString& regel)
{
    using Soort = TopTienUitkomst::Soort;
    const bool bewaren = taak.werkwoord == u"bewaar";
    if (status == static_cast<int>(Uitgang::Bezet))
        return {Soort::Bezet, {}, BezetTekst(bewaren), {}, {}};

    // The writer's reason line, or what the game saw of the writer itself, in words.
    QString reden = regel;
    if (status >= 0) {
        if (const TopTienKern::Fout fout = TopTienKern::Fout::UitRegel(regel.toStdString()))
            reden = TopTien::Woorden(fout);
        else
            reden = QStringLiteral("het programma dat de scores bewaart, meldt: %1").arg(regel);
    }
    const Schrijver& s = taak.schrijver;
    const QString pad = QDir::toNativeSeparators(s.pad);
    if (!s.gedeeld)
        return {Soort::DataFout, {}, {}, pad, reden};

    // Whatever else is wrong with the shared file stays wrong until the administrator mends it:
    // once a game is enough to hear it.
    if (bestandGemeld_)
        return {Soort::Stil, {}, {}, pad, reden};
    bestandGemeld_ = true;
    const QString tekst = status == static_cast<int>(Uitgang::BewarenMislukt)
                              ? QStringLiteral("De score kan niet bewaard worden in het bestand ") + pad + u':' + kCrLf +
                                    reden + u'.' + kCrLf + kCrLf + QStringLiteral("Je kunt gewoon verder spelen.")
                              : QStringLiteral("Het bestand ") + pad + QStringLiteral(" met de 10 hoogste scores kan niet gebruikt worden:") +
                                    kCrLf + reden + u'.' + kCrLf + kCrLf +
                                    QStringLiteral("Je kunt gewoon verder spelen, maar de scores worden niet bewaard.");
    return {Soort::Gemeld, {}, tekst, pad, reden};
}
