#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QString>

#include <cstdint>
#include <vector>

namespace gb {

// Own generator instead of <random>: the standard distributions may give
// other numbers with another library, and every rerun must give identical files.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next();
    double uniform();                      // [0, 1)
    double range(double lo, double hi);    // [lo, hi)
    int integer(int lo, int hi);           // [lo, hi], inclusive
    double gauss();                        // mean 0, deviation 1
    bool chance(double p) { return uniform() < p; }

private:
    uint64_t state_;
};

// Smooth value noise on a hashed lattice; values lie in [0, 1].
class Noise {
public:
    explicit Noise(uint32_t seed) : seed_(seed) {}
    double value(double x, double y) const;
    double fbm(double x, double y, int octaves) const;

private:
    double lattice(int x, int y) const;
    uint32_t seed_;
};

// A transparent picture of w x h units at `schaal` pixels to a unit: a painter on it works in units,
// so a scene is drawn once and comes out sharp at any size.
QImage newLayer(int w, int h, int schaal = 1);
// Three box passes approximate a Gaussian; works on premultiplied ARGB. The radius is in the
// picture's units, as its painter draws.
void blur(QImage &img, double radius);
// Same blur on a single float channel (values 0..1), used by the watercolour washes.
void blurChannel(std::vector<float> &ch, int w, int h, double radius);
QColor mix(const QColor &a, const QColor &b, double t);
QColor alpha(QColor c, double a);
QColor shade(const QColor &c, double factor);   // <1 darker, >1 lighter
// Fine monochrome grain so flat fills do not look like vector clip-art.
void addGrain(QImage &img, uint64_t seed, int amount);
// Apply a multiplicative brightness map from noise (large soft blotches), `scale` units across.
void addMottle(QImage &img, uint32_t seed, double scale, double strength);

bool saveJpeg(const QImage &img, const QString &path, int quality);
bool savePng(const QImage &img, const QString &path);

} // namespace gb
