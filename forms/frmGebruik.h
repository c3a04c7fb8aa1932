#pragma once
// The agreement screen: the maker's logo and contact links, and the usage agreement. Its button
// brings the main screen back as the player left it.
#include "toolkit/Toolkit.h"

#include <QPoint>
#include <QString>
#include <QUrl>

class QPlainTextEdit;
class QPushButton;

// How to reach the maker; shown on the agreement screen and used by its links.
inline const QString kMakerMail = QStringLiteral("info@dorvex.example");
inline const QString kMakerWeb = QStringLiteral("https://www.dorvex.example/");
inline const QString kMailOnderwerp = QStringLiteral("Een bedenking, een vraagje, ... voor DORVEX.");

// The tip of the index finger in the hand cursor picture (32 x 32).
constexpr QPoint kHandHotspot(11, 1);

// A new message to the maker with our subject line.
QUrl MailLink();

class frmGebruik : public GedeeldScherm<frmGebruik> {
    Q_OBJECT
public:
    frmGebruik();

    KlikLabel* imgDorvex;
    KlikLabel* lblEmail;
    KlikLabel* lblMail;
    KlikLabel* lblWebsite;
    KlikLabel* lblURL;
    KlikLabel* lblGebruik;
    QPlainTextEdit* Text2;
    QPushButton* cmdSluit;
    KlikLabel* curHand;

protected:
    void Laden() override;
    void SluitVerzoek() override;

private:
    void lblMail_Click();
    void lblURL_Click();
    void cmdSluit_Click();
};
