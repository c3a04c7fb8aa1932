#include "toolkit/Teksten.h"

#include "base/Algemeen.h"

#include <QFile>

// The resources live in a static library; naming their initialiser keeps the linker from
// dropping them from the program.
static void RegistreerTeksten()
{
    static const bool klaar = [] {
        Q_INIT_RESOURCE(tekst);
        return true;
    }();
    Q_UNUSED(klaar);
}

QString IngebouwdeTekst(const QString& naam)
{
    RegistreerTeksten();
    QFile f(QStringLiteral(":/tekst/") + naam);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return DecodeerTekst(f.readAll());
}
