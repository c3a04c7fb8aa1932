#pragma once
// Batches of distinct whole numbers of a range, from a full-period linear congruential
// generator whose parameters follow from the size of the range.
#include <QList>
#include <QVector>

class RandomBron;

class modRandomGetallen {
public:
    explicit modRandomGetallen(RandomBron& random) : random_(random) {}

    void InitGetallen(qint32 laag, qint32 hoog);
    qint32 VolgendGetal();
    qint32 LcgGetal(qint32 laag, qint32 hoog);

    // Read-only views for tests and diagnostics.
    qint32 Bereik() const { return Bereik_; }
    const QList<qint32>& Factoren() const { return Factoren_; }
    qint64 Vermenigvuldiger() const { return Vermenigvuldiger_; }
    double Stap() const { return Stap_; }
    double Toestand() const { return Toestand_; }
    const QVector<qint32>& Reeks() const { return Reeks_; }

private:
    void VerwijderDubbel();

    RandomBron& random_;
    QVector<qint32> Reeks_;
    qint32 ReeksTeller_ = 0;
    qint32 Ondergrens_ = 0;
    qint32 Bovengrens_ = 0;
    qint32 Plaats_ = 0;

    qint32 Bereik_ = 0;
    QList<qint32> Factoren_;
    qint64 Vermenigvuldiger_ = 0;
    double Stap_ = 0;
    double Toestand_ = 0;
};
