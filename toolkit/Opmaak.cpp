#include "toolkit/Opmaak.h"

#include "toolkit/Toolkit.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTextLayout>
#include <memory>
#include <vector>
#include <qdrawutil.h>

namespace Opmaak {

namespace {

QColor Kleur(unsigned rgb)
{
    return QColor::fromRgb(rgb);
}

void ZetKleuren(QWidget* w, QPalette::ColorRole voorRol, QPalette::ColorRole achterRol, const Besturing& b)
{
    QPalette p = w->palette();
    if (b.voor != kGeenKleur) {
        p.setColor(voorRol, Kleur(b.voor));
        if (voorRol == QPalette::WindowText)
            p.setColor(QPalette::Disabled, QPalette::WindowText, Kleur(b.voor));
    }
    if (b.achter != kGeenKleur)
        p.setColor(achterRol, Kleur(b.achter));
    w->setPalette(p);
}

// An option or a check box, chosen or not as the table says, on the panel's colour: a button fills
// its background from the Button role, these take the Window role.
QWidget* Keuzeknop(QAbstractButton* k, const Besturing& b)
{
    k->setChecked(b.stijl & Gekozen);
    k->setBackgroundRole(QPalette::Window);
    ZetKleuren(k, QPalette::WindowText, QPalette::Window, b);
    k->setAutoFillBackground(b.achter != kGeenKleur);
    return k;
}

// A button whose whole face is its back colour, flat, inside the raised edge of a classic button:
// white at the top left, grey and black at the bottom right; pressed, the edge sinks and the
// caption moves down a pixel. A dotted frame inside the edge shows the keyboard focus. The desktop
// style would paint a gradient over the colour and show the focus only after a Tab.
class KleurKnop final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QRect r = rect();
        if (isDefault()) {
            // The default button has a black frame around its edge.
            p.setPen(Qt::black);
            p.drawRect(r.adjusted(0, 0, -1, -1));
            r.adjust(1, 1, -1, -1);
        }
        QPalette rand;
        rand.setColor(QPalette::Light, Qt::white);
        rand.setColor(QPalette::Midlight, QColor(0xDF, 0xDF, 0xDF));
        rand.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
        rand.setColor(QPalette::Shadow, Qt::black);
        rand.setColor(QPalette::Button, palette().color(QPalette::Button));
        const bool ingedrukt = isDown() || isChecked();
        const QBrush vlak = palette().brush(QPalette::Button);
        qDrawWinButton(&p, r, rand, ingedrukt, &vlak);

        QRect tekstVak = r.adjusted(kRand, kRand, -kRand, -kRand);
        if (ingedrukt)
            tekstVak.translate(1, 1);
        const int vlaggen = Qt::AlignCenter | Qt::TextShowMnemonic;
        style()->drawItemText(&p, tekstVak, vlaggen, palette(), isEnabled(), text(), QPalette::ButtonText);

        if (hasFocus()) {
            p.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(kFocusIn, kFocusIn, -kFocusIn - 1, -kFocusIn - 1));
        }
    }

private:
    static constexpr int kRand = 2;     // the raised edge
    static constexpr int kFocusIn = 4;  // the focus frame, inside the edge
};

// A wrapped label whose runs of blanks each end a line. Such a caption was typed with blanks that
// fill a line, so that every sentence starts a line of its own; how many blanks that takes depends
// on the font's widths to the pixel, so we do not count on it. The caption itself stays as it is.
// The lines stand as far apart as the font asks, in fractions of a pixel: whole-pixel line heights
// add up to a descent more than four lines of the farewell label have room for.
class BlancoLabel final : public KlikLabel {
public:
    using KlikLabel::KlikLabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        static const QRegularExpression blancos(QStringLiteral(" {2,}"));
        QPainter p(this);
        drawFrame(&p);
        const QRectF vak = contentsRect();
        QTextOption optie(alignment());
        optie.setWrapMode(QTextOption::WordWrap);
        std::vector<std::unique_ptr<QTextLayout>> stukken;
        qreal y = 0;
        const qreal stap = QFontMetricsF(font(), this).lineSpacing();
        for (const QString& stuk : text().split(blancos)) {
            auto laag = std::make_unique<QTextLayout>(stuk, font(), this);
            laag->setTextOption(optie);
            laag->beginLayout();
            for (QTextLine regel = laag->createLine(); regel.isValid(); regel = laag->createLine()) {
                regel.setLineWidth(vak.width());
                regel.setPosition(QPointF(0, y));
                y += stap;
            }
            laag->endLayout();
            stukken.push_back(std::move(laag));
        }
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
        for (const auto& laag : stukken)
            laag->draw(&p, vak.topLeft());
    }
};

} // namespace

QFont FontVan(const Besturing& b)
{
    return Toolkit::Lettertype(QString::fromLatin1(b.font), b.punten, b.stijl & Vet, b.stijl & Onderlijnd);
}

QWidget* Bouw(QWidget* scherm, const Besturing& b)
{
    QWidget* ouder = scherm;
    if (b.ouder) {
        if (auto* k = scherm->findChild<QWidget*>(QString::fromLatin1(b.ouder)))
            ouder = k;
    }
    QWidget* w = nullptr;
    switch (b.soort) {
    case Soort::Label:
    case Soort::AutoLabel: {
        auto* l = (b.stijl & BlancoRegels) ? new BlancoLabel(b.tekst, ouder) : new KlikLabel(b.tekst, ouder);
        // A caption shows as typed: a player's name that looks like markup is still a name.
        l->setTextFormat(Qt::PlainText);
        l->setAlignment((b.stijl & Gecentreerd) ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
        l->setWordWrap(b.stijl & Afbreken);
        l->setProperty("autosize", b.soort == Soort::AutoLabel);
        ZetKleuren(l, QPalette::WindowText, QPalette::Window, b);
        l->setAutoFillBackground(b.achter != kGeenKleur);
        w = l;
        break;
    }
    case Soort::Knop:
    case Soort::KleurKnop: {
        auto* k = b.soort == Soort::KleurKnop ? new KleurKnop(b.tekst, ouder) : new QPushButton(b.tekst, ouder);
        k->setAutoDefault(false);
        ZetKleuren(k, QPalette::ButtonText, QPalette::Button, b);
        w = k;
        break;
    }
    case Soort::Tekstvak: {
        auto* t = new QLineEdit(b.tekst, ouder);
        if (b.maxLengte > 0)
            t->setMaxLength(b.maxLengte);
        if (b.stijl & Gecentreerd)
            t->setAlignment(Qt::AlignCenter);
        ZetKleuren(t, QPalette::Text, QPalette::Base, b);
        w = t;
        break;
    }
    case Soort::Plaatje: {
        auto* p = (b.stijl & Bedienbaar) ? new KlikKnop(ouder) : new KlikLabel(ouder);
        p->setScaledContents(b.stijl & Uitgerekt);
        p->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (b.stijl & Rand) {
            p->setFrameShape(QFrame::Box);
            p->setLineWidth(1);
        }
        w = p;
        break;
    }
    case Soort::Kader: {
        auto* g = new QGroupBox(b.tekst, ouder);
        ZetKleuren(g, QPalette::WindowText, QPalette::Window, b);
        g->setAutoFillBackground(b.achter != kGeenKleur);
        w = g;
        break;
    }
    case Soort::Optie:
        w = Keuzeknop(new QRadioButton(b.tekst, ouder), b);
        break;
    case Soort::Vinkje:
        w = Keuzeknop(new QCheckBox(b.tekst, ouder), b);
        break;
    case Soort::Lijst: {
        auto* l = new QListWidget(ouder);
        ZetKleuren(l, QPalette::Text, QPalette::Base, b);
        w = l;
        break;
    }
    case Soort::Vorm: {
        auto* f = new QFrame(ouder);
        f->setFrameShape(QFrame::Box);
        f->setFrameShadow(QFrame::Plain);
        f->setLineWidth(1);
        ZetKleuren(f, QPalette::WindowText, QPalette::Window, b);
        f->setAutoFillBackground(true);
        w = f;
        break;
    }
    case Soort::Lijn: {
        auto* f = new QWidget(ouder);
        QPalette p = f->palette();
        p.setColor(QPalette::Window, QColor::fromRgb(b.voor));
        f->setPalette(p);
        f->setAutoFillBackground(true);
        w = f;
        break;
    }
    case Soort::Paneel: {
        auto* f = new QFrame(ouder);
        if (b.stijl & Rand) {
            f->setFrameShape(QFrame::Box);
            f->setFrameShadow(QFrame::Plain);
            f->setLineWidth(1);
        }
        ZetKleuren(f, QPalette::WindowText, QPalette::Window, b);
        f->setAutoFillBackground(b.achter != kGeenKleur);
        w = f;
        break;
    }
    }
    w->setObjectName(QString::fromLatin1(b.naam));
    if (b.punten > 0)
        w->setFont(FontVan(b));
    if (b.soort == Soort::Lijn) {
        // A line is given by its two ends; it is two pixels wide.
        const int x1 = Toolkit::Tw(b.links), y1 = Toolkit::Tw(b.boven);
        const int x2 = Toolkit::Tw(b.breedte), y2 = Toolkit::Tw(b.hoogte);
        w->setGeometry(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                             QSize(std::max(2, std::abs(x2 - x1)), std::max(2, std::abs(y2 - y1)))));
    } else {
        w->setGeometry(Toolkit::TwRect(b.links, b.boven, b.breedte, b.hoogte));
    }
    w->setVisible(!(b.stijl & Verborgen));
    return w;
}

void ZetCaption(QWidget* w, const QString& tekst)
{
    auto* l = qobject_cast<QLabel*>(w);
    if (!l)
        return;
    l->setText(tekst);
    if (l->property("autosize").toBool()) {
        const QPoint links = l->pos();
        l->resize(l->sizeHint());
        l->move(links);
    }
}

} // namespace Opmaak
