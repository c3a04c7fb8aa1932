#include "forms/frmHelp.h"

#include "base/Algemeen.h"
#include "toolkit/Opmaak.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <cstring>
#include <limits>

using namespace Opmaak;

namespace {

constexpr int kTwipsPerPixel = 15;

// The three pictures share one place; only the first is ever seen. The button lies below them.
const QList<Besturing>& Tabel()
{
    static const QList<Besturing> t = [] {
        QList<Besturing> r;
        r << Besturing{.naam = "picEinde", .soort = Soort::Paneel, .links = 0, .boven = 0, .breedte = 8415, .hoogte = 4215, .achter = 0x000000};
        r << Besturing{.naam = "picBuffer", .soort = Soort::Paneel, .links = 0, .boven = 0, .breedte = 8415, .hoogte = 4215, .achter = 0x000000, .punten = 12, .stijl = Vet | Verborgen};
        r << Besturing{.naam = "picBackBuffer", .soort = Soort::Paneel, .links = 0, .boven = 0, .breedte = 8415, .hoogte = 4215, .achter = 0x000000, .stijl = Verborgen};
        r << Besturing{.naam = "cmdEinde", .soort = Soort::KleurKnop, .tekst = "Sluiten", .links = 3720, .boven = 4320, .breedte = 1215, .hoogte = 495, .achter = 0x00FFFF, .punten = 15.75, .stijl = Verborgen};
        return r;
    }();
    return t;
}

// A block copy of pixels from the top-left corner of one picture to the top-left corner of the
// other, cut to what both pictures hold; the size is in the pixels of the layout, which a scaled
// screen draws with more of its own. Fails when either has no drawing or they differ in kind.
bool BlokKopie(QImage& doel, const QImage& bron, int breedte, int hoogte)
{
    if (doel.isNull() || bron.isNull() || doel.format() != bron.format() || doel.depth() != 32)
        return false;
    const qreal d = doel.devicePixelRatio();
    const int w = std::min({int(std::ceil(breedte * d)), doel.width(), bron.width()});
    const int h = std::min({int(std::ceil(hoogte * d)), doel.height(), bron.height()});
    if (w <= 0 || h <= 0)
        return true;
    const size_t bytes = size_t(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(doel.scanLine(y), bron.constScanLine(y), bytes);
    return true;
}

} // namespace

// ---- Tekenvlak -------------------------------------------------------------------------------

Tekenvlak::Tekenvlak(QWidget* ouder, const QRect& plaats, QColor achtergrond) : QWidget(ouder)
{
    setGeometry(plaats);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // As many pixels as the screen shows, so that the text stays sharp on a scaled screen; the
    // painters and all measures stay in the pixels of the layout.
    const qreal d = devicePixelRatioF();
    beeld = QImage((QSizeF(plaats.size()) * d).toSize(), QImage::Format_RGB32);
    beeld.setDevicePixelRatio(d);
    ZetAchtergrond(achtergrond);
}

void Tekenvlak::ZetAchtergrond(QColor kleur)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, kleur);
    setPalette(p);
    beeld.fill(kleur);
}

double Tekenvlak::PixelsPerEenheid() const
{
    return schaal == Schaal::Pixels ? 1.0 : 1.0 / kTwipsPerPixel;
}

double Tekenvlak::ScaleWidth() const
{
    return beeld.deviceIndependentSize().width() / PixelsPerEenheid();
}

double Tekenvlak::ScaleHeight() const
{
    return beeld.deviceIndependentSize().height() / PixelsPerEenheid();
}

void Tekenvlak::Meet() const
{
    if (ascent_ >= 0)
        return;
    const QFontMetricsF fm(font(), &beeld);
    ascent_ = fm.ascent();
    hoogte_ = fm.height();
}

double Tekenvlak::TextWidth(const QString& tekst) const
{
    auto it = breedtes_.constFind(tekst);
    if (it == breedtes_.cend()) {
        // A text that keeps changing would make the store grow without end.
        if (breedtes_.size() >= 20000)
            breedtes_.clear();
        it = breedtes_.insert(tekst, QFontMetricsF(font(), &beeld).horizontalAdvance(tekst));
    }
    return it.value() / PixelsPerEenheid();
}

void Tekenvlak::Print(QPainter& p, const QString& tekst) const
{
    if (!p.isActive())
        return;
    Meet();
    const double k = PixelsPerEenheid();
    const double x = CurrentX * k, y = CurrentY * k;
    // A text wholly above or below the picture leaves nothing on it (with a line's height to
    // spare for glyphs that reach beyond their cell).
    if (y + 2 * hoogte_ <= 0 || y - hoogte_ >= beeld.deviceIndependentSize().height() || tekst.isEmpty())
        return;
    // The drawing position is the top of the text cell; the painter wants the base line.
    p.setPen(ForeColor);
    p.drawText(QPointF(x, y + ascent_), tekst);
}

void Tekenvlak::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    const qreal d = beeld.devicePixelRatio();
    const QRectF vak = e->rect();
    p.drawImage(vak, beeld, QRectF(vak.topLeft() * d, vak.size() * d));
}

void Tekenvlak::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange) {
        breedtes_.clear();
        ascent_ = hoogte_ = -1;
    }
    QWidget::changeEvent(e);
}

// ---- frmHelp ---------------------------------------------------------------------------------

frmHelp::frmHelp() : GedeeldScherm<frmHelp>(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    ZetAchtergrondKleur();
    ZetClientGrootte(8415, 4920);
    setFixedSize(size());

    Tekenvlak** vlakken[] = {&picEinde, &picBuffer, &picBackBuffer};
    int v = 0;
    for (const Besturing& b : Tabel()) {
        if (b.soort != Soort::Paneel) {
            Bouw(this, b);
            continue;
        }
        auto* vlak = new Tekenvlak(this, Toolkit::TwRect(b.links, b.boven, b.breedte, b.hoogte), QColor::fromRgb(b.achter));
        vlak->setObjectName(QString::fromLatin1(b.naam));
        if (b.punten > 0)
            vlak->setFont(FontVan(b));
        vlak->setVisible(!(b.stijl & Verborgen));
        *vlakken[v++] = vlak;
    }
    picBackBuffer->schaal = Tekenvlak::Schaal::Twips;
    cmdEinde = Vind<QPushButton>(this, "cmdEinde");

    tmrVeld = new QTimer(this);
    tmrVeld->setObjectName(QStringLiteral("tmrVeld"));
    tmrVeld->setInterval(1);
    connect(tmrVeld, &QTimer::timeout, this, &frmHelp::tmrVeld_Timer);
    connect(cmdEinde, &QPushButton::clicked, this, &frmHelp::cmdEinde_Click);
}

void frmHelp::Laden()
{
    Form_Load(true);
}

bool frmHelp::Form_Load(bool meldFout)
{
    setWindowTitle(QStringLiteral("  UITLEG  bij  ") + kProgrammaTitel + QStringLiteral("."));
    move(Toolkit::Tw(3000), Toolkit::Tw(2400));
    AantalRegels = 1;

    picBuffer->schaal = Tekenvlak::Schaal::Pixels;
    picBuffer->ForeColor = Qt::white;
    picBuffer->ZetAchtergrond(Qt::black);
    picBuffer->hide();

    const QString pad = Pad(Toolkit::ProgrammaMap(), QStringLiteral("Data"), QStringLiteral("Help.txt"));
    const GelezenHelp help = LeesHelpTekst(pad);
    if (!help.ok) {
        if (meldFout)
            Toolkit::DataFout(pad, help.reden);
        return false;
    }
    for (const QString& regel : help.regels)
        HelpRegels[AantalRegels++] = regel;
    --AantalRegels;

    // The text starts just below the bottom edge.
    Bovenkant = qRound(picBuffer->ScaleHeight());
    TekenVerloop(picBackBuffer);
    tmrVeld->setInterval(100);
    tmrVeld->start();
    cmdEinde->hide();
    return true;
}

void frmHelp::TekenVerloop(Tekenvlak* pic)
{
    const auto breedte = static_cast<qint16>(qRound(pic->ScaleWidth()));
    const auto hoogte = static_cast<qint16>(qRound(pic->ScaleHeight()));
    if (pic->beeld.isNull())
        return;
    QPainter p(&pic->beeld);
    // Drawn in the picture's own unit: in twips the bands lie a third of a pixel apart, so the
    // gradient shows no steps.
    const double k = pic->PixelsPerEenheid();
    p.scale(k, k);
    for (const VerloopBand& band : VerloopBanden(hoogte))
        p.fillRect(QRectF(QPointF(-1, band.y - 1), QPointF(breedte, band.y + 5)), QColor(0, 0, band.blauw));
}

void frmHelp::tmrVeld_Timer()
{
    const int breedtePx = qRound(picBuffer->ScaleWidth());
    const int hoogtePx = qRound(picBuffer->ScaleHeight());

    // Each step stands on its own: one that cannot be done is passed over and the tick goes on.
    // 1. The bare gradient.
    BlokKopie(picBuffer->beeld, picBackBuffer->beeld, breedtePx, hoogtePx);

    // 2. Every line, those outside the picture included, at its height and in its colour.
    {
        QPainter p;
        auto open = [&] {
            if (!picBuffer->beeld.isNull() && p.begin(&picBuffer->beeld))
                p.setFont(picBuffer->font());
        };
        open();
        const double f = picBuffer->font().pointSizeF();
        const qint16 n = AantalRegels;
        for (qint32 i = 1; i <= n; ++i) {
            picBuffer->CurrentY = RegelY(i, Bovenkant, f);
            picBuffer->CurrentX = static_cast<float>(picBuffer->ScaleWidth() / 2 - picBuffer->TextWidth(HelpRegels[i]) / 2);
            picBuffer->ForeColor = Qt::white;
            const float y = picBuffer->CurrentY;
            if (y < 245.0f) {
                picBuffer->ForeColor = QColor::fromRgb(RegelKleur(y));
                if (RondeVoorbij(y, i, AantalRegels)) {
                    // The reload wipes the work buffer, so the painter lets go of it meanwhile.
                    p.end();
                    NieuweRonde();
                    open();
                }
            }
            picBuffer->Print(p, HelpRegels[i]);
        }
    }

    // 3. The finished frame in one go.
    if (BlokKopie(picEinde->beeld, picBuffer->beeld, breedtePx, hoogtePx))
        picEinde->repaint();

    // 4. One pixel up.
    if (Bovenkant > std::numeric_limits<qint32>::min())
        --Bovenkant;
}

void frmHelp::NieuweRonde()
{
    tmrVeld->stop();
    Form_Load(false);
    if (picBuffer->CurrentY < 245.0f)
        cmdEinde->show();
}

void frmHelp::cmdEinde_Click()
{
    tmrVeld->stop();
    Ontlaad();
}

void frmHelp::SluitVerzoek()
{
    cmdEinde_Click();
}

void frmHelp::BijOntladen()
{
    tmrVeld->stop();
}
