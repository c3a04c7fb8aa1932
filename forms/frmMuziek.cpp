#include "forms/frmMuziek.h"

#include "forms/Muziek.h"
#include "geluid/Audio.h"

#include <QLineEdit>

frmMuziek::frmMuziek()
{
    setWindowTitle(QStringLiteral("MUZIEK"));
    // Only a holder for the player: even a stray show() must not put a window on the screen.
    setAttribute(Qt::WA_DontShowOnScreen);
    MediaPlayer1 = new MuziekSpeler(this);
    MediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));
    txtMuziek = new QLineEdit(QStringLiteral("7"), this);
    txtMuziek->setObjectName(QStringLiteral("txtMuziek"));
}

void frmMuziek::Laden()
{
    // The routines reach this screen through its shared instance, which is already set while
    // it loads.
    StartMuziek();
    WisselMuziek();
    WisselMuziek();
}

void frmMuziek::BijOntladen()
{
    if (MediaPlayer1->Toestand() == MuziekSpeler::kSpeelt)
        MediaPlayer1->Stop();
}
