/*
 * Builds the scores window: a titled tool window that owns one list.
 */
#include "scores/frmScores1.h"

#include <QListWidget>

frmScores1::frmScores1() : GedeeldScherm<frmScores1>(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    lstScores = new QListWidget(this);
    lstScores->setObjectName(QStringLiteral("lstScores"));
}
