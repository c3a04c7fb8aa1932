#pragma once
// The main screen: the exercise series, its settings panel, the toolbar and the music panel.
#include "rules/Oefenreeks.h"
#include "toolkit/Toolkit.h"

#include <QByteArray>
#include <QString>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

class frmHutsel : public GedeeldScherm<frmHutsel> {
    Q_OBJECT
    // First of all members: the names of the series below refer into it.
    Oefenreeks reeks_;

public:
    frmHutsel();

    // Controls, by the names the game gives them.
    KlikLabel* img01;
    QWidget* Line1;
    QWidget* Line2;
    KlikLabel* lblOpdracht;
    QPushButton* cmdStarten;
    KlikLabel* lblWoord;
    KlikLabel* lblOpdracht2;
    QLineEdit* txtAntwoord;
    KlikLabel* img02;
    QPushButton* cmdControleer;
    QPushButton* cmdOpnieuw;
    KlikLabel* lbl1;
    KlikLabel* lblScore;
    KlikLabel* lbl2;
    KlikLabel* lblMaxScore;
    KlikLabel* imgControle;

    QFrame* shp1;
    KlikKnop* imgInfo;
    KlikKnop* imgMuziek;
    KlikKnop* imgMuziek2;
    KlikKnop* imgHelp;
    KlikKnop* imgInstellen;
    KlikKnop* imgSluiten;

    QGroupBox* fraInstellen2;
    QRadioButton* opt1;
    QRadioButton* opt2;
    QRadioButton* opt3;
    QGroupBox* fraInstellen3;
    QRadioButton* opt7;
    QRadioButton* opt8;
    QRadioButton* opt9;
    QGroupBox* fraInstellen;
    QCheckBox* chkGeluid;
    QPushButton* cmdInstellen;

    QGroupBox* fraMuziek;
    QRadioButton* optMuziek[7];
    QPushButton* cmdMuziekKeuze;

    KlikLabel* imgGoed;
    KlikLabel* imgFout;
    QTimer* tmrTitel;

    // The series as the rules keep it, under the names the game gives it. The screen shows these
    // and never reads a value back from a control: a control is part of what assistive
    // technology reads, and the word is the answer.
    const qint16& Niveau = reeks_.Niveau();
    const qint16& Punten = reeks_.Punten();
    const qint16& OefeningNr = reeks_.OefeningNr();
    const qint16& AantalOef = reeks_.AantalOef(); // 10, 20 or 30
    const QString& Woord = reeks_.Woord();
    const QString& txtWoord = reeks_.Woord();     // the same word: the game names it twice
    const Oefenreeks& HuidigeReeks() const { return reeks_; }

    qint16 AquarelNr = 0;
    qint32 RegelNr = 0;
    QString LijstPad;
    QByteArray GeluidGoed;
    QByteArray GeluidFout;
    QString TitelTekst;

    // The top 10 as this screen last read it; row 0 is never used.
    QString TopNamen[11];
    double TopScores[11] = {};
    double TopNiveaus[11] = {};

    // The load procedure; "Nog eens" and closing the settings panel run it again to start over.
    void Laden() override;
    // One tick of the title marquee.
    void TitelTik();

protected:
    void SluitVerzoek() override;

private:
    void Bouwen();
    void VerbergOefening();
    void ToonOefening();
    bool VolgendeOefening();
    int GekozenLengte() const;
    qint16 GekozenNiveau() const;
    qint16 GekozenAantal() const;
    // What a screen reader says of the exercise on the screen, and of the score when it changed.
    void MeldOefening();
    QString PuntenTekst() const;
    QString NogNietGemeld();
    qint16 GemeldePunten_ = 0; // the score as the pupil last heard it

    void cmdStarten_Click();
    void cmdControleer_Click();
    void cmdOpnieuw_Click();
    void imgInstellen_Click();
    void cmdInstellen_Click();
    void imgSluiten_Click();
    void imgInfo_Click();
    void imgHelp_Click();
    void imgMuziek_Click();
    void imgMuziek2_Click();
    void optMuziek_Click(int index);
    void cmdMuziekKeuze_Click();

    // After a judged answer: the running score offered to the top 10 (topscores/TopTienOpslag).
    void BewaarScore();
};
