/*
 * Pixel tools for painting pictures that come out the same on each run: seeded random numbers and
 * noise, blurs, colour mixing, surface texture and saving. Random values depend only on the seed
 * and the number of draws so far, so adding or removing a draw changes everything after it. The
 * image filters work on premultiplied pixels, where no colour channel may exceed alpha, and they
 * clamp to that after each change.
 */
#include "paint.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace gb {

uint64_t Rng::next()
{
    // One SplitMix64 step: the state moves on by a fixed odd amount, wrapping on overflow, and the
    // mixing works on a copy.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::uniform()
{
    // The top 53 bits fill the precision of a double. Dividing by 2^53 gives 0 up to but not
    // including 1.
    return double(next() >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::range(double lo, double hi)
{
    return lo + (hi - lo) * uniform();
}

int Rng::integer(int lo, int hi)
{
    // Both ends are included: integer(3, 5) takes the remainder by 3 and adds 3. hi must not be
    // lower than lo, since lo - 1 would divide by zero.
    return lo + int(next() % uint64_t(hi - lo + 1));
}

double Rng::gauss()
{
    // Box-Muller. uniform() can return 0, whose logarithm is infinite; the floor of 1e-12 limits
    // results to about 7.4 either way.
    const double u1 = std::max(uniform(), 1e-12);
    const double u2 = uniform();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * M_PI * u2);
}

double Noise::lattice(int x, int y) const
{
    uint32_t h = seed_ ^ (uint32_t(x) * 0x8DA6B343u) ^ (uint32_t(y) * 0xD8163841u);
    h = (h ^ (h >> 13)) * 0x5BD1E995u;
    h ^= h >> 15;
    h *= 0x27D4EB2Du;
    h ^= h >> 16;
    return double(h & 0xFFFFFF) / double(0xFFFFFF);
}

double Noise::value(double x, double y) const
{
    // floor keeps cells even below zero: x -0.3 falls in cell -1 with tx 0.7. The smoothing turns
    // 0.25 into about 0.156 and is flat at both ends, so no creases show at the cell borders.
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    double tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const double a = lattice(ix, iy), b = lattice(ix + 1, iy);
    const double c = lattice(ix, iy + 1), d = lattice(ix + 1, iy + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double Noise::fbm(double x, double y, int octaves) const
{
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * value(x, y);
        norm += amp;
        x = x * 2.03 + 17.1;
        y = y * 2.03 + 5.3;
        amp *= 0.5;
    }
    // Dividing by the summed weights, 0.9375 for four octaves, keeps the result between 0 and 1.
    // At least one octave is needed, or this is 0 / 0.
    return sum / norm;
}

QImage newLayer(int w, int h, int schaal)
{
    QImage img(w * schaal, h * schaal, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(schaal);
    img.fill(Qt::transparent);
    return img;
}

namespace {

void boxLine(const float *in, float *out, int n, int stride, int r, int channels = 4)
{
    // Running sum with clamped edges over interleaved channels.
    for (int c = 0; c < channels; ++c) {
        // The window is summed once and then slides, so the cost does not grow with r. Past the
        // ends the edge pixel counts again: with r 2 the first window reads pixels 0, 0, 0, 1, 2.
        // in and out must be separate buffers, because values behind the current pixel are still
        // subtracted later.
        float sum = 0;
        for (int i = -r; i <= r; ++i)
            sum += in[std::clamp(i, 0, n - 1) * stride + c];
        const float inv = 1.0f / float(2 * r + 1);
        for (int i = 0; i < n; ++i) {
            out[i * stride + c] = sum * inv;
            const int add = std::min(i + r + 1, n - 1);
            const int sub = std::max(i - r, 0);
            sum += in[add * stride + c] - in[sub * stride + c];
        }
    }
}

} // namespace

void blur(QImage &img, double radius)
{
    if (radius * img.devicePixelRatio() <= 0.2)
        return;
    if (img.format() != QImage::Format_ARGB32_Premultiplied)
        img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = img.width(), h = img.height();
    std::vector<float> a(size_t(w) * h * 4), b(a.size());
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            float *px = &a[(size_t(y) * w + x) * 4];
            px[0] = qRed(line[x]);
            px[1] = qGreen(line[x]);
            px[2] = qBlue(line[x]);
            px[3] = qAlpha(line[x]);
        }
    }
    // Three box passes of this width give roughly a Gaussian of "radius".
    const int r = std::max(1, int(std::lround(radius * img.devicePixelRatio() * 0.8)));
    std::vector<float> rowIn(size_t(std::max(w, h)) * 4), rowOut(rowIn.size());
    // Each pass blurs rows from a into b and columns from b back into a, so a holds the result
    // after any number of passes.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            boxLine(&a[size_t(y) * w * 4], &b[size_t(y) * w * 4], w, 4, r);
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y)
                for (int c = 0; c < 4; ++c)
                    rowIn[size_t(y) * 4 + c] = b[(size_t(y) * w + x) * 4 + c];
            boxLine(rowIn.data(), rowOut.data(), h, 4, r);
            for (int y = 0; y < h; ++y)
                for (int c = 0; c < 4; ++c)
                    a[(size_t(y) * w + x) * 4 + c] = rowOut[size_t(y) * 4 + c];
        }
    }
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const float *px = &a[(size_t(y) * w + x) * 4];
            // Alpha is rounded first because it is the upper limit for the three colours.
            const int al = std::clamp(int(px[3] + 0.5f), 0, 255);
            line[x] = qRgba(std::clamp(int(px[0] + 0.5f), 0, al), std::clamp(int(px[1] + 0.5f), 0, al),
                            std::clamp(int(px[2] + 0.5f), 0, al), al);
        }
    }
}

void blurChannel(std::vector<float> &ch, int w, int h, double radius)
{
    if (radius <= 0.2)
        return;
    const int r = std::max(1, int(std::lround(radius * 0.8)));
    std::vector<float> tmp(ch.size()), colIn(static_cast<size_t>(h)), colOut(static_cast<size_t>(h));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            boxLine(&ch[size_t(y) * w], &tmp[size_t(y) * w], w, 1, r, 1);
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y)
                colIn[size_t(y)] = tmp[size_t(y) * w + x];
            boxLine(colIn.data(), colOut.data(), h, 1, r, 1);
            for (int y = 0; y < h; ++y)
                ch[size_t(y) * w + x] = colOut[size_t(y)];
        }
    }
}

QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QColor alpha(QColor c, double a)
{
    c.setAlphaF(float(std::clamp(a, 0.0, 1.0)));
    return c;
}

QColor shade(const QColor &c, double factor)
{
    // 1.25 mixes in 25% white and 0.45 mixes in 55% black; from 2 upwards the result is white. The
    // opacity of c is kept.
    if (factor >= 1.0)
        return mix(c, QColor(255, 255, 255, c.alpha()), std::min(1.0, factor - 1.0));
    return mix(c, QColor(0, 0, 0, c.alpha()), 1.0 - factor);
}

void addGrain(QImage &img, uint64_t seed, int amount)
{
    Rng rng(seed);
    for (int y = 0; y < img.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int a = qAlpha(line[x]);
            if (a == 0) {
                rng.next();
                continue;
            }
            // The sum of two draws makes small shifts more common than large ones, up to amount
            // either way. All three colours get the same shift, so the grain changes brightness
            // rather than tint.
            const int d = int(std::lround((rng.uniform() + rng.uniform() - 1.0) * amount));
            line[x] = qRgba(std::clamp(qRed(line[x]) + d, 0, a), std::clamp(qGreen(line[x]) + d, 0, a),
                            std::clamp(qBlue(line[x]) + d, 0, a), a);
        }
    }
}

void addMottle(QImage &img, uint32_t seed, double scale, double strength)
{
    Noise n(seed);
    scale *= img.devicePixelRatio();
    for (int y = 0; y < img.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // The factor stays within 1 plus or minus strength: noise of 0.75 at strength 0.1
            // gives 1.05.
            const double f = 1.0 + strength * (n.fbm(x / scale, y / scale, 4) - 0.5) * 2.0;
            const int a = qAlpha(line[x]);
            line[x] = qRgba(std::clamp(int(qRed(line[x]) * f), 0, a), std::clamp(int(qGreen(line[x]) * f), 0, a),
                            std::clamp(int(qBlue(line[x]) * f), 0, a), a);
        }
    }
}

bool saveJpeg(const QImage &img, const QString &path, int quality)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // JPEG has no transparency, so the alpha channel is dropped before saving.
    return img.convertToFormat(QImage::Format_RGB32).save(path, "JPG", quality);
}

bool savePng(const QImage &img, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage out = img.convertToFormat(QImage::Format_ARGB32);
    // Fixed metadata so reruns write byte-identical files.
    out.setDotsPerMeterX(3780);
    out.setDotsPerMeterY(3780);
    // Quality 0 selects the strongest zlib compression for PNG.
    return out.save(path, "PNG", 0);
}

} // namespace gb
