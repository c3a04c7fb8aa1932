#include "screens/Toolkit.h"

#include "app/Algemeen.h"
#include "engine/RandomBron.h"
#include "engine/modRandomGetallen.h"
#include "screens/X11Scherm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QInputDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace Toolkit {

namespace {

QString ToonbareTekst(QString s)
{
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

class QtDialogen final : public Dialogen {
public:
    Antwoord Bericht(const QString& tekst, const QString& titel, Icoon icoon, Knoppen knoppen) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(titel);
        box.setTextFormat(Qt::PlainText);
        box.setText(ToonbareTekst(tekst));
        box.setIcon(icoon == Icoon::Informatie ? QMessageBox::Information
                    : icoon == Icoon::Uitroep  ? QMessageBox::Warning
                                               : QMessageBox::Critical);
        if (knoppen == Knoppen::JaNee) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            // The first button answers Enter, as players of this game expect.
            box.setDefaultButton(QMessageBox::Yes);
            box.setEscapeButton(QMessageBox::No);
        } else {
            box.setStandardButtons(QMessageBox::Ok);
            box.setDefaultButton(QMessageBox::Ok);
        }
        const int r = box.exec();
        if (knoppen == Knoppen::JaNee)
            return r == QMessageBox::Yes ? Antwoord::Ja : Antwoord::Nee;
        return Antwoord::OK;
    }

    QString Invoer(const QString& prompt, const QString& titel) override
    {
        QInputDialog dlg(QApplication::activeWindow());
        dlg.setWindowTitle(titel);
        dlg.setLabelText(ToonbareTekst(prompt));
        dlg.setInputMode(QInputDialog::TextInput);
        dlg.setTextValue(QString());
        if (dlg.exec() != QDialog::Accepted)
            return {};
        return dlg.textValue();
    }
};

struct Staat {
    QtDialogen echt;
    Seams seams;
    KlokRandom klok;
    std::unique_ptr<modRandomGetallen> getallen;
};

Staat& S()
{
    static Staat s;
    return s;
}

} // namespace

QFont Lettertype(const QString& familie, qreal punten, bool vet, bool onderlijnd)
{
    // The faces the screens were laid out in, and what Debian ships in their place. Arial and
    // Courier New have twins of the same widths in Liberation Sans and Liberation Mono
    // (fonts-liberation2). MS Sans Serif began as a Helvetica-style screen face; Nimbus Sans
    // (fonts-urw-base35) is URW's Helvetica, with its shapes and the widths the tune captions were
    // fitted to. Without this, fontconfig picks DejaVu Sans, a Verdana-like face an eighth wider,
    // and "kleine symfonie" no longer fits its option button.
    static const bool gedaan = [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Nimbus Sans"));
        return true;
    }();
    Q_UNUSED(gedaan);
    QFont f(familie);
    f.setPointSizeF(punten);
    f.setBold(vet);
    f.setUnderline(onderlijnd);
    return f;
}

QString ProgrammaMap()
{
    if (!S().seams.programmaMap.isEmpty())
        return S().seams.programmaMap;
    return QCoreApplication::applicationDirPath();
}

QString HuidigeMap()
{
    return QDir::currentPath();
}

Dialogen& EchteDialogen()
{
    return S().echt;
}

Antwoord MsgBox(const QString& tekst, const QString& titel, Icoon icoon, Knoppen knoppen)
{
    Dialogen* d = S().seams.dialogen ? S().seams.dialogen : &S().echt;
    return d->Bericht(tekst, titel, icoon, knoppen);
}

QString InputBox(const QString& prompt, const QString& titel)
{
    Dialogen* d = S().seams.dialogen ? S().seams.dialogen : &S().echt;
    return d->Invoer(prompt, titel);
}

void BeeindigProgramma(int status)
{
    if (S().seams.einde) {
        S().seams.einde(status);
        return;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    // Ends at once, as the game promises: no unload handler runs. The score file is always
    // written whole (see TopTien), so nothing can be left half-written.
    std::_Exit(status);
}

void DataFout(const QString& bestand, const QString& reden)
{
    const QString crlf = QStringLiteral("\r\n");
    MsgBox(QStringLiteral("Het bestand ") + QDir::toNativeSeparators(bestand) + QStringLiteral(" kan niet gebruikt worden:") +
               crlf + reden + QStringLiteral(".") + crlf + crlf + kProgrammaTitel + QStringLiteral(" stopt nu."),
           kProgrammaTitel, Icoon::Fout);
    BeeindigProgramma(1);
}

QPixmap Beeld(const QString& naam)
{
    if (qApp && qApp->devicePixelRatio() > 1) {
        QPixmap fijn(QStringLiteral(":/beeld/%1@2x.png").arg(naam));
        if (!fijn.isNull()) {
            fijn.setDevicePixelRatio(2);
            return fijn;
        }
    }
    return QPixmap(QStringLiteral(":/beeld/%1.png").arg(naam));
}

bool LaadPlaatje(QLabel* doel, const QString& pad)
{
    if (!QFileInfo::exists(pad)) {
        DataFout(pad, QStringLiteral("het bestand bestaat niet"));
        return false;
    }
    QImageReader lezer(pad);
    const QImage beeld = lezer.read();
    if (beeld.isNull()) {
        DataFout(pad, QStringLiteral("het plaatje kan niet gelezen worden (%1)").arg(lezer.errorString()));
        return false;
    }
    doel->setPixmap(QPixmap::fromImage(beeld));
    return true;
}

RandomBron& Random()
{
    return S().seams.random ? *S().seams.random : S().klok;
}

modRandomGetallen& Getallen()
{
    if (!S().getallen)
        S().getallen = std::make_unique<modRandomGetallen>(Random());
    return *S().getallen;
}

void OpenLink(const QUrl& url)
{
    if (S().seams.link)
        S().seams.link(url);
    else
        QDesktopServices::openUrl(url);
}

void ZetSeams(const Seams& seams)
{
    S().seams = seams;
    S().getallen.reset();
}

} // namespace Toolkit

// ---- Screens ---------------------------------------------------------------------------------

namespace {
std::vector<void (*)()>& Ontladers()
{
    static std::vector<void (*)()> lijst;
    return lijst;
}
}

Scherm::Scherm(Qt::WindowFlags vlaggen) : QWidget(nullptr, vlaggen)
{
    setAutoFillBackground(true);
}

void Scherm::Registreer(void (*ontlaad)())
{
    auto& lijst = Ontladers();
    for (auto f : lijst)
        if (f == ontlaad)
            return;
    lijst.push_back(ontlaad);
}

void Scherm::OntlaadAlles()
{
    for (auto f : Ontladers())
        f();
}

void Scherm::ZetClientGrootte(int breedteTw, int hoogteTw)
{
    resize(Toolkit::Tw(breedteTw), Toolkit::Tw(hoogteTw));
}

void Scherm::ZetAchtergrondKleur(unsigned rgb)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor::fromRgb(rgb));
    setPalette(p);
}

void Scherm::Toon()
{
    if (maximaal_ && !isVisible()) {
        // A window manager maximises the window and keeps its own size for when it is restored;
        // on a bare X server nobody maximises, so there we fill the screen ourselves.
        if (X11Scherm::ZonderVensterbeheer())
            if (QScreen* s = screen())
                setGeometry(s->availableGeometry());
        showMaximized();
    } else {
        show();
    }
    raise();
    activateWindow();
}

void Scherm::closeEvent(QCloseEvent* e)
{
    if (ontladen_) {
        e->accept();
        return;
    }
    e->ignore();
    SluitVerzoek();
}

void Scherm::mousePressEvent(QMouseEvent* e)
{
    // Clicks on labels and pictures without a handler reach us too; only a click where no
    // visible control lies is a click on the background.
    if (e->button() == Qt::LeftButton && !childAt(e->position().toPoint()))
        emit AchtergrondKlik();
    QWidget::mousePressEvent(e);
}

void KlikLabel::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        ingedrukt_ = true;
        e->accept();
        return;
    }
    QLabel::mousePressEvent(e);
}

void KlikLabel::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && ingedrukt_) {
        ingedrukt_ = false;
        e->accept();
        if (isEnabled() && rect().contains(e->position().toPoint()))
            emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(e);
}
