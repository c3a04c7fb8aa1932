#include "forms/frmMuziek.h"

#include "forms/Muziek.h"
#include "toolkit/Audio.h"

#include <QLineEdit>

frmMuziek::frmMuziek()
{
    setWindowTitle(QStringLiteral("MUZIEK"));
    // Only a holder for the player: even a stray show() must not put a window on the screen.
    setAttribute(Qt::WA_DontShowOnScreen);
    MediaPlayer1 = new MuziekSpeler(this);
    MediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));
    txtMuziek = new QLineEdit(QString::number(Deuntje_), this);
    txtMuziek->setObjectName(QStringLiteral("txtMuziek"));
}

void frmMuziek::KiesDeuntje(int nummer)
{
    Deuntje_ = nummer;
    txtMuziek->setText(QString::number(Deuntje_));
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
