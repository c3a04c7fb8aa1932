#pragma once
#include "screens/Toolkit.h"

class QListWidget;

// The top 10 as stored in the score file.
class frmScores1 : public GedeeldScherm<frmScores1> {
    Q_OBJECT
public:
    frmScores1();
    QListWidget* lstScores;
};
