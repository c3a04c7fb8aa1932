#pragma once
#include "toolkit/Toolkit.h"

#include <QString>

class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

// The top 10 as stored in the score file. Its only button leads on to the farewell screen.
class frmScores1 : public GedeeldScherm<frmScores1> {
    Q_OBJECT
public:
    frmScores1();

    // Controls, by the names the game gives them.
    QLabel* Label3;
    QLabel* Label5;
    QLabel* Label6;
    QWidget* picDisabled;
    QListWidget* lstScores;
    QLabel* Label2;
    QLabel* Label4;
    QPushButton* cmdSluiten;

    // This screen's own copy of the table; row 0 is never used.
    QString TopNamen[11];
    double TopScores[11] = {};
    double TopNiveaus[11] = {};

    // Shows these lines in the list.
    void ToonRegels(const QStringList& regels);

protected:
    void Laden() override;

private:
    void VulScorelijst();
    void cmdSluiten_Click();
};
