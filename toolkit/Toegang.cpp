/*
 * Makes picture buttons usable for assistive technology and sends it announcements. Once
 * KnopToegangAan() has installed the factory, Qt asks Fabriek() for an interface when it needs one
 * for an object, and gets a KnopToegang that reads its answers from the live button. The functions
 * in Toegang push news the other way, as accessibility events, which Stil() can hold back.
 */
#include "toolkit/Toegang.h"

#include "toolkit/Toolkit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace {

class KnopToegang final : public QAccessibleWidget {
public:
    explicit KnopToegang(KlikKnop* knop) : QAccessibleWidget(knop, QAccessible::Button) {}

    // A switch is a check box to assistive technology: Qt's bridge has no toggle button, and a
    // push button's state is not read out.
    QAccessible::Role role() const override
    {
        return static_cast<KlikKnop*>(widget())->Wissel() ? QAccessible::CheckBox : QAccessible::Button;
    }

    QString text(QAccessible::Text soort) const override
    {
        QString s = QAccessibleWidget::text(soort);
        // An explicit accessible name wins; the tooltip stands in when there is none.
        if (soort == QAccessible::Name && s.isEmpty())
            s = widget()->toolTip();
        return s;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // An empty Wissel() means a plain button; otherwise calling it gives the current position.
        // role() makes the same test, so role and checkable agree.
        if (const auto& aan = static_cast<KlikKnop*>(widget())->Wissel()) {
            s.checkable = true;
            s.checked = aan();
        }
        return s;
    }
    QStringList actionNames() const override
    {
        QStringList namen = QAccessibleWidget::actionNames();
        namen.prepend(pressAction());
        return namen;
    }
    void doAction(const QString& actie) override
    {
        if (actie == pressAction())
            static_cast<KlikKnop*>(widget())->Druk();
        else
            QAccessibleWidget::doAction(actie);
    }
    QStringList keyBindingsForAction(const QString& actie) const override
    {
        if (actie == pressAction())
            return {QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(actie);
    }
};

// Returning null leaves the object to Qt's other factories.
QAccessibleInterface* Fabriek(const QString& klasse, QObject* object)
{
    if (klasse == QLatin1String("KlikKnop"))
        if (auto* knop = qobject_cast<KlikKnop*>(object))
            return new KnopToegang(knop);
    return nullptr;
}

} // namespace

namespace Toegang {

void KnopToegangAan()
{
    static const bool gedaan = [] {
        QAccessible::installFactory(&Fabriek);
        return true;
    }();
    Q_UNUSED(gedaan);
}

void Koppel(QLabel* label, QWidget* veld)
{
    // Qt's own interfaces of labels and widgets turn a label's buddy into the two relations. A
    // buddy without an '&' in the caption adds no shortcut, so nothing else changes.
    label->setBuddy(veld);
}

void Meld(QWidget* bron, const QString& tekst)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent melding(bron, tekst);
    QAccessible::updateAccessibility(&melding);
#else
    Q_UNUSED(bron);
    Q_UNUSED(tekst);
#endif
}

// The event says which state changed, not its new value: a reader fetches that through state(), so
// call this after the switch has turned.
void WisselGewijzigd(KlikKnop* knop)
{
    QAccessible::State veranderd;
    veranderd.checked = true;
    QAccessibleStateChangeEvent melding(knop, veranderd);
    QAccessible::updateAccessibility(&melding);
}

// While `wat` runs, an empty handler swallows the accessibility events. Putting back the previous
// handler lets calls nest.
void Stil(const std::function<void()>& wat)
{
    const QAccessible::UpdateHandler vorige = QAccessible::installUpdateHandler([](QAccessibleEvent*) {});
    wat();
    QAccessible::installUpdateHandler(vorige);
}

// Separates the characters so that they are read one by one: "a b" becomes "a, spatie, b".
QString Spel(const QString& woord)
{
    QStringList letters;
    for (const QChar c : woord)
        letters << (c.isSpace() ? QStringLiteral("spatie") : QString(c));
    return letters.join(QStringLiteral(", "));
}

} // namespace Toegang
