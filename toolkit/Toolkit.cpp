#include "toolkit/Toolkit.h"

#include "base/Algemeen.h"
#include "base/DataBestand.h"
#include "base/Grenzen.h"
#include "toolkit/Toegang.h"
#include "topscores/TopTienOpslag.h"
#include "toolkit/Vensterbeheer.h"

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QGuiApplication>
#include <QDir>
#include <QEventLoop>
#include <QImageReader>
#include <QInputDialog>
#include <QMessageBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <vector>

namespace Toolkit {

namespace {

QString ToonbareTekst(QString s)
{
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

// The window a dialog belongs to: the screen shown last that is still on screen. The active window
// will not do: right after a screen is shown, the compositor may not have activated it yet (on
// Wayland it decides alone), and a prompt owned by the screen behind it opens behind the new one,
// modal, so that nothing answers. Owned by the right screen, a dialog stays above it, centred on it.
QWidget* Eigenaar()
{
    if (Scherm* s = Scherm::Voorste())
        return s;
    return QApplication::activeWindow();
}

// How long a dialog waits for the screen it belongs to to reach the display.
constexpr int kWachtOpEigenaarMs = 3000;

// On Wayland, waits within bounds until the window of `eigenaar` is on the display. A dialog that
// maps before its screen does is placed as if it had none, and the screen, mapped after it, takes
// the focus from it (GNOME's compositor does both), so the prompt stands in a corner and the name
// typed goes nowhere. A window that never shows (minimised, say) holds nobody up for long.
void WachtOpEigenaar(QWidget* eigenaar)
{
    // On X the window manager stacks and focuses a dialog by its owner, mapped or not.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    QWindow* venster = eigenaar ? eigenaar->window()->windowHandle() : nullptr;
    if (!venster || venster->isExposed() || !eigenaar->window()->isVisible())
        return;
    class Blootgesteld final : public QObject {
    public:
        explicit Blootgesteld(QEventLoop& lus) : lus_(lus) {}
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Expose && static_cast<QWindow*>(o)->isExposed())
                lus_.quit();
            return false;
        }
    private:
        QEventLoop& lus_;
    };
    QEventLoop lus;
    Blootgesteld wacht(lus);
    venster->installEventFilter(&wacht);
    QTimer::singleShot(kWachtOpEigenaarMs, &lus, &QEventLoop::quit);
    // Nothing the pupil does reaches the game meanwhile: the dialog is about to take it all.
    lus.exec(QEventLoop::ExcludeUserInputEvents);
    venster->removeEventFilter(&wacht);
}

// Centres a dialog over its screen where the window system lets a program place its windows (X11;
// a Wayland compositor places dialogs itself). Qt's own guess adds a frame it assumes, which puts
// the dialog off centre on an X server without a window manager.
void Centreer(QDialog& dlg)
{
    QWidget* eigenaar = dlg.parentWidget();
    if (!eigenaar || QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    // A screen that has just asked to be maximised may not have its new size yet: it will fill
    // the free area of its monitor.
    const QWidget* scherm = eigenaar->window();
    const QRect gebied = scherm->isMaximized() && scherm->screen() ? scherm->screen()->availableGeometry() : scherm->geometry();
    dlg.adjustSize();
    dlg.move(gebied.center() - dlg.rect().center());
}

class QtDialogen final : public Dialogen {
public:
    Antwoord Bericht(const QString& tekst, const QString& titel, Icoon icoon, Knoppen knoppen) override
    {
        QMessageBox box(Eigenaar());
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
        WachtOpEigenaar(box.parentWidget());
        Centreer(box);
        const int r = box.exec();
        // The style gives every box new icons for its buttons, and Qt's pixmap cache keeps what
        // each icon drew under that icon's own key, to be trimmed only while the game stands
        // still: over a long game every answer's box would leave its pictures behind. The box is
        // gone, so is what it drew; what else the cache held is drawn again when it is needed.
        QPixmapCache::clear();
        if (knoppen == Knoppen::JaNee)
            return r == QMessageBox::Yes ? Antwoord::Ja : Antwoord::Nee;
        return Antwoord::OK;
    }

    QString Invoer(const QString& prompt, const QString& titel) override
    {
        QInputDialog dlg(Eigenaar());
        dlg.setWindowTitle(titel);
        dlg.setLabelText(ToonbareTekst(prompt));
        dlg.setInputMode(QInputDialog::TextInput);
        dlg.setTextValue(QString());
        WachtOpEigenaar(dlg.parentWidget());
        Centreer(dlg);
        if (dlg.exec() != QDialog::Accepted)
            return {};
        return dlg.textValue();
    }
};

struct Staat {
    QtDialogen echt;
    Seams seams;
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
    // The build's program folder keeps the data beside the executable. An installed prefix keeps
    // the program in lib/hutsel and its data, the same on every architecture, in share/hutsel;
    // both move with the prefix.
    const QDir hier(QCoreApplication::applicationDirPath());
    if (!hier.exists(QStringLiteral("Data"))) {
        const QString gedeeld = QDir::cleanPath(hier.filePath(QStringLiteral("../../share/hutsel")));
        if (QDir(gedeeld).exists(QStringLiteral("Data")))
            return gedeeld;
    }
    return hier.path();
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

bool MeldTopTien(const TopTienUitkomst& uitkomst)
{
    using Soort = TopTienUitkomst::Soort;
    switch (uitkomst.soort) {
    case Soort::Gedaan:
        return true;
    case Soort::Bezet:
        MsgBox(uitkomst.tekst, kProgrammaTitel, Icoon::Informatie);
        break;
    case Soort::Gemeld:
        MsgBox(uitkomst.tekst, kProgrammaTitel, Icoon::Uitroep);
        break;
    case Soort::Stil:
        break;
    case Soort::DataFout:
        DataFout(uitkomst.pad, uitkomst.reden);
        break;
    }
    return false;
}

namespace {

// Our own PNG, read by Qt's built-in reader alone: left to guess, the reader loads every image
// format plugin (GIF, ICO, JPEG, SVG with the SVG library) to ask each, before the intro shows.
QImage EigenPng(const QString& pad)
{
    QImageReader lezer(pad, "png");
    lezer.setAutoDetectImageFormat(false);
    return lezer.read();
}

} // namespace

QPixmap Beeld(const QString& naam)
{
    // Read as an image and not as a pixmap: QPixmap's own loader keeps every file it read in
    // Qt's pixmap cache as well, so that the intro's logo, say, would outlive the intro.
    if (qApp && qApp->devicePixelRatio() > 1) {
        QImage fijn = EigenPng(QStringLiteral(":/beeld/%1@2x.png").arg(naam));
        if (!fijn.isNull()) {
            fijn.setDevicePixelRatio(2);
            return QPixmap::fromImage(std::move(fijn));
        }
    }
    return QPixmap::fromImage(EigenPng(QStringLiteral(":/beeld/%1.png").arg(naam)));
}

namespace {

// Keeps what the image decoders complain about while a picture is read, for the message: a
// decoder that meets damaged data still hands out a picture and only warns.
class Klachten {
public:
    Klachten() : vorige_(qInstallMessageHandler(&Vang)) { huidige_ = this; }
    ~Klachten()
    {
        qInstallMessageHandler(vorige_);
        huidige_ = nullptr;
    }
    Klachten(const Klachten&) = delete;
    Klachten& operator=(const Klachten&) = delete;

    QStringList lijst;

private:
    static void Vang(QtMsgType soort, const QMessageLogContext& context, const QString& tekst)
    {
        if (huidige_ && (soort == QtWarningMsg || soort == QtCriticalMsg)) {
            huidige_->lijst << tekst.trimmed();
            return;
        }
        if (huidige_ && huidige_->vorige_)
            huidige_->vorige_(soort, context, tekst);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(soort, context, tekst)));
    }
    QtMessageHandler vorige_;
    inline static Klachten* huidige_ = nullptr;
};

} // namespace

QImage LeesPlaatje(const QString& pad, QString* reden)
{
    auto mislukt = [reden](const QString& waarom) {
        if (reden)
            *reden = waarom;
        return QImage();
    };
    const QString groot = QStringLiteral("zo groot is geen plaatje van het spel");
    QByteArray bytes;
    DataBestand bestand;
    if (!bestand.LeesHeel(pad, Grenzen::kBeeldBytes, groot, bytes))
        return mislukt(bestand.Reden());
    if (bytes.isEmpty())
        return mislukt(QStringLiteral("het bestand is leeg"));

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader lezer(&buffer);
    Klachten klachten;
    const QSize maat = lezer.size();
    if (maat.width() > Grenzen::kBeeldPixels || maat.height() > Grenzen::kBeeldPixels)
        return mislukt(QStringLiteral("het plaatje is groter dan %1 bij %1 beeldpunten (%2)").arg(Grenzen::kBeeldPixels).arg(groot));
    const QImage beeld = lezer.read();
    if (beeld.isNull())
        return mislukt(QStringLiteral("het plaatje kan niet gelezen worden (%1)").arg(lezer.errorString()));
    // A picture cut short inside its data is filled up with grey; the decoder only warns.
    if (!klachten.lijst.isEmpty())
        return mislukt(QStringLiteral("het plaatje is beschadigd (%1)").arg(klachten.lijst.first()));
    return beeld;
}

bool LaadPlaatje(QLabel* doel, const QString& pad)
{
    QString reden;
    const QImage beeld = LeesPlaatje(pad, &reden);
    if (beeld.isNull()) {
        DataFout(pad, reden);
        return false;
    }
    // A label that showed a stretched picture before stretches no more (below), but the next
    // picture must be stretched all the same.
    static constexpr char kUitgerekt[] = "hutselUitgerekt";
    if (!doel->hasScaledContents() && !doel->property(kUitgerekt).toBool()) {
        doel->setPixmap(QPixmap::fromImage(beeld));
        return true;
    }
    // A stretched picture is shown at the size of its control, and the label would keep its
    // stretched copy beside the whole decoded picture: four times the memory of what is seen at
    // scale 1 for our pictures drawn at twice their size. So it is stretched here, once, exactly
    // as the label would (the same size, the same smooth filter on the same pixels), and only
    // that is kept; the label then finds nothing left to stretch.
    const QSize maat = doel->contentsRect().size() * doel->devicePixelRatio();
    QImage getoond = QPixmap::fromImage(beeld).toImage();
    if (!maat.isEmpty())
        getoond = getoond.scaled(maat, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Our pictures have no transparency: kept in three bytes a point instead of four, they paint
    // the same pixels, converted a line at a time. The label must then show the picture as it is;
    // stretching it would keep a copy in four bytes a point beside it.
    if (!getoond.hasAlphaChannel())
        getoond = getoond.convertedTo(QImage::Format_RGB888);
    QPixmap pixmap = QPixmap::fromImage(std::move(getoond), Qt::NoFormatConversion);
    pixmap.setDevicePixelRatio(doel->devicePixelRatio());
    doel->setProperty(kUitgerekt, true);
    doel->setScaledContents(false);
    doel->setPixmap(pixmap);
    GeefGeheugenTerug();
    return true;
}

void GeefGeheugenTerug()
{
    malloc_trim(0);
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

namespace {

// Outside a dialog a push button takes only Space. On our screens Enter presses the focused
// button too, as everywhere else in the game. It is caught on its way to the button itself, so
// an Enter that the answer box passes on never reaches a button that took the focus meanwhile.
class EnterDruktKnop final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* doel, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* toets = static_cast<QKeyEvent*>(e);
        if ((toets->key() != Qt::Key_Return && toets->key() != Qt::Key_Enter) ||
            (toets->modifiers() & ~Qt::KeypadModifier) || toets->isAutoRepeat())
            return false;
        auto* knop = qobject_cast<QPushButton*>(doel);
        if (!knop || !qobject_cast<Scherm*>(knop->window()) || !knop->isVisible() || !knop->isEnabled())
            return false;
        knop->click();
        return true;
    }
};

} // namespace

Scherm::Scherm(Qt::WindowFlags vlaggen) : QWidget(nullptr, vlaggen)
{
    setAutoFillBackground(true);
    static const bool enter = [] {
        qApp->installEventFilter(new EnterDruktKnop(qApp));
        return true;
    }();
    Q_UNUSED(enter);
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

namespace {
// The screens in the order they were last shown, the latest at the end.
std::vector<QPointer<Scherm>>& Getoond()
{
    static std::vector<QPointer<Scherm>> lijst;
    return lijst;
}
} // namespace

Scherm* Scherm::Voorste()
{
    auto& lijst = Getoond();
    for (auto it = lijst.rbegin(); it != lijst.rend(); ++it)
        if (*it && (*it)->isVisible())
            return *it;
    return nullptr;
}

void Scherm::Toon()
{
    auto& lijst = Getoond();
    std::erase_if(lijst, [this](const QPointer<Scherm>& s) { return !s || s == this; });
    lijst.emplace_back(this);

    if (maximaal_ && !isVisible()) {
        // A window manager maximises the window and keeps its own size for when it is restored;
        // on a bare X server nobody maximises, so there we fill the screen ourselves.
        if (Vensterbeheer::Ontbreekt())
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

KlikKnop::KlikKnop(QWidget* parent) : KlikLabel(parent)
{
    // The keyboard reaches it; the mouse does not take the focus from the answer box.
    setFocusPolicy(Qt::TabFocus);
    Toegang::KnopToegangAan();
}

void KlikKnop::Druk()
{
    if (isEnabled())
        emit clicked();
}

void KlikKnop::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (e->modifiers() & ~Qt::KeypadModifier)
            break;
        e->accept();
        Druk();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Along the row of knoppen beside it, as in a toolbar; at either end it stays.
        const bool verder = e->key() == Qt::Key_Right || e->key() == Qt::Key_Down;
        QWidget* w = this;
        do
            w = verder ? w->nextInFocusChain() : w->previousInFocusChain();
        while (w != this && !(qobject_cast<KlikKnop*>(w) && w->parentWidget() == parentWidget() && w->isVisible() &&
                              w->isEnabled()));
        if (w != this) {
            const bool buur = verder ? (w->x() > x()) : (w->x() < x());
            if (buur)
                w->setFocus(verder ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        }
        e->accept();
        return;
    }
    default:
        break;
    }
    KlikLabel::keyPressEvent(e);
}

void KlikKnop::paintEvent(QPaintEvent* e)
{
    KlikLabel::paintEvent(e);
    if (!hasFocus())
        return;
    QPainter p(this);
    const int d = kFocusDikte;
    p.fillRect(QRect(0, 0, width(), d), QColor::fromRgb(kFocusKleur));
    p.fillRect(QRect(0, height() - d, width(), d), QColor::fromRgb(kFocusKleur));
    p.fillRect(QRect(0, 0, d, height()), QColor::fromRgb(kFocusKleur));
    p.fillRect(QRect(width() - d, 0, d, height()), QColor::fromRgb(kFocusKleur));
}

void KlikKnop::focusInEvent(QFocusEvent* e)
{
    KlikLabel::focusInEvent(e);
    update();
}

void KlikKnop::focusOutEvent(QFocusEvent* e)
{
    KlikLabel::focusOutEvent(e);
    update();
}
