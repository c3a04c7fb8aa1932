/*
 * Titles the music screen and gives it a text field holding "7", which the screen owns as its
 * parent.
 */
#include "sound/frmMuziek.h"

#include <QLineEdit>

frmMuziek::frmMuziek()
{
    setWindowTitle(QStringLiteral("MUZIEK"));
    txtMuziek = new QLineEdit(QStringLiteral("7"), this);
    txtMuziek->setObjectName(QStringLiteral("txtMuziek"));
}
