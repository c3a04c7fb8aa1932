// Thirteen watercolour landscapes.  A small "wet paint" model does the work:
// each wash is many translucent, slightly different copies of a wobbly
// shape, blurred so the pigment bleeds, with pigment pooled at the edges,
// mottled by noise and caught in the paper grain, and then glazed over
// the painting so colours darken where they overlap, as real glazes do.

#include "paint.h"
#include "pictures.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace gb {
namespace {

// Paints thirteen landscapes and returns the chosen one as a finished QImage through
// watercolourPicture. A painting function makes one Watercolour as its sheet and builds it up from
// short-lived Layers: shapes go into a Layer as white coverage, apply blurs that coverage and
// passes it to composite, and finish turns the collected paint into pixels. The layers share the
// sheet's random generator, so adding, removing or moving a call changes the random numbers, and
// so the shapes, of what follows. A Layer is drawn first and applied once, and finish comes last.
constexpr int W = 513;
constexpr int H = 377;
// The paint is worked out per pixel of the finished picture, kSchaal pixels to a unit; shapes,
// noise and distances stay in units, so the picture is the same at any resolution.
constexpr int PW = W * kSchaal;
constexpr int PH = H * kSchaal;
// Pixels per unit as a double, so that dividing a pixel index by S keeps the half units: pixel 5
// lies at 2.5 units. Blur radii go the other way and are multiplied by S.
constexpr double S = kSchaal;

// Roughens an outline by midpoint displacement. Each round keeps the existing points and puts a
// shifted midpoint into every edge, so the point count doubles: 12 points become 96 after three
// rounds. The outline must be closed without repeating its first point, because the last edge is
// formed by wrapping round.
QPolygonF deform(const QPolygonF &poly, int rounds, double spread, double minDisp, double maxDisp, Rng &rng)
{
    QPolygonF cur = poly;
    for (int r = 0; r < rounds; ++r) {
        QPolygonF next;
        next.reserve(cur.size() * 2);
        for (int i = 0; i < cur.size(); ++i) {
            const QPointF a = cur[i];
            const QPointF b = cur[(i + 1) % cur.size()];
            next << a;
            const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
            // The shift grows with the edge it splits, so long edges wander widely in the first
            // round and the ever shorter edges of later rounds add finer detail.
            const double sigma = std::clamp(len * spread, minDisp, maxDisp);
            next << (a + b) / 2 + QPointF(rng.gauss() * sigma, rng.gauss() * sigma);
        }
        cur = next;
    }
    return cur;
}

// Points start at the right-hand side and are evenly spaced in angle. Few points are enough for a
// round wash, since deform adds more and breaks up the corners.
QPolygonF ellipsePoly(QPointF c, double rx, double ry, int n = 12)
{
    QPolygonF poly;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        poly << c + QPointF(std::cos(a) * rx, std::sin(a) * ry);
    }
    return poly;
}

// Builds the land below a ridge line: bottom left corner, samples of y along the ridge, bottom
// right corner. The defaults reach 30 units past the sheet at both sides and below, which keeps
// the wobbly ends and the dark rim that apply adds out of the picture.
QPolygonF ridgePoly(const std::function<double(double)> &y, double bottom = H + 30, double step = 24,
                    double x0 = -30, double x1 = W + 30)
{
    QPolygonF poly;
    poly << QPointF(x0, bottom);
    // The small tolerance keeps a final sample that rounding would push just past x1. With the
    // defaults the last sample falls at x = 522, already beyond the sheet's 513 units, so the
    // steep drop to the bottom corner stays out of sight.
    for (double x = x0; x <= x1 + 0.1; x += step)
        poly << QPointF(x, y(x));
    poly << QPointF(x1, bottom);
    return poly;
}

// Walks the four sides in turn and leaves out each side's end corner, because the next side starts
// with it; a doubled point would give deform an edge of length zero. The extra points along the
// sides keep the edges short, so a wide band gets small waves instead of one large bend.
QPolygonF rectPoly(const QRectF &r, double step = 40)
{
    QPolygonF poly;
    for (double x = r.left(); x < r.right(); x += step)
        poly << QPointF(x, r.top());
    for (double y = r.top(); y < r.bottom(); y += step)
        poly << QPointF(r.right(), y);
    for (double x = r.right(); x > r.left(); x -= step)
        poly << QPointF(x, r.bottom());
    for (double y = r.bottom(); y > r.top(); y -= step)
        poly << QPointF(r.left(), y);
    return poly;
}

// Returns a ridge function made of two sine waves. It draws from a generator of its own, so the
// same arguments give the same curve at every call and the painting's random sequence is left
// alone; rollingHills relies on this to set trees on a ridge it has already painted.
std::function<double(double)> hills(double base, double amp, uint64_t seed, double minF = 0.8, double maxF = 2.2)
{
    Rng rng(seed);
    const double f1 = rng.range(minF, maxF), f2 = rng.range(minF, maxF) * 2.1, p1 = rng.range(0, 6.3),
                 p2 = rng.range(0, 6.3);
    // The weights 0.7 and 0.3 add up to 1, so the curve stays within amp of base: hills(232, 20,
    // 2) runs between 212 and 252. Frequencies count waves across the sheet's width, and the
    // phases cover a full turn.
    return [=](double x) {
        return base - amp * (std::sin(2 * M_PI * f1 * x / W + p1) * 0.7 + std::sin(2 * M_PI * f2 * x / W + p2) * 0.3);
    };
}

// The sheet of one painting. It owns the random generator, the paper texture and the paint, and
// the layers hold a reference to it, so it must outlive them.
class Watercolour {
public:
    explicit Watercolour(uint64_t seed)
        : rng_(seed), noise_(uint32_t(seed * 2654435761u)), paper_(size_t(PW) * PH),
          paint_(size_t(PW) * PH * 3, 1.0f)
    {
        // Cold-pressed paper: fine tooth plus a softer, larger undulation.
        Noise fine(uint32_t(seed) ^ 0x5A5A5A5Au), coarse(uint32_t(seed) ^ 0x3C3C3C3Cu);
        // The weights add up to 1, so the paper value stays in [0, 1] like the noise it is made
        // of. Dividing by S first makes the texture a matter of units, which keeps its look when
        // kSchaal changes.
        for (int y = 0; y < PH; ++y)
            for (int x = 0; x < PW; ++x)
                paper_[size_t(y) * PW + x] = float(0.62 * fine.fbm(x / S / 2.2, y / S / 2.2, 2) +
                                                   0.38 * coarse.fbm(x / S / 16.0, y / S / 16.0, 3));
        // Pigment settles in hollows a few fibres wide, not in single pixels.
        tooth_ = paper_;
        // Only the copy is blurred: composite needs the soft version for granulation, while finish
        // uses the sharp paper_ for the surface itself. The radius is multiplied by S because this
        // channel is counted in pixels.
        blurChannel(tooth_, PW, PH, 1.2 * S);
    }

    // Handed out by reference, so layers and paintings advance one common sequence. A copy would
    // repeat the same numbers in each place that used it.
    Rng &rng() { return rng_; }

    // Lays one pigment on the sheet. The vector a holds coverage per pixel from 0 to 1; c1 and c2
    // are the pigment's two colours, and an invalid c2 means one flat colour. The values top and
    // bottom are in units and matter only for a vertical gradient. Coverage is first varied by
    // noise and paper tooth, and then glazed or, with opaque set, painted over what is there.
    void composite(std::vector<float> &a, const QColor &c1, const QColor &c2, double top, double bottom,
                   bool noiseMix, bool opaque, double granulation)
    {
        // A fresh offset into the noise for each layer, so the blotches of one wash do not fall on
        // the same places as those of the wash below it.
        const double ox = rng_.range(0, 500), oy = rng_.range(0, 500);
        for (int py = 0; py < PH; ++py) {
            for (int px = 0; px < PW; ++px) {
                const size_t i = size_t(py) * PW + px;
                const double x = px / S, y = py / S;
                double al = a[i];
                // Bare pixels are skipped before the costly noise is worked out; many layers cover
                // just a small part of the sheet. The limit is about half a step of an 8-bit
                // channel, too faint to see.
                if (al < 0.002)
                    continue;
                // Uneven pigment load and granulation in the paper tooth.
                al *= 0.78 + 0.44 * noise_.fbm(x / 38.0 + ox, y / 38.0 + oy, 3);
                // Hollows and bumps shift the load around its middle value: with granulation 0.3,
                // a tooth of 0.6 gives a factor of 1.06 and a tooth of 0.4 gives 0.94.
                al *= 1.0 + granulation * (tooth_[i] - 0.5) * 2.0;
                // The two factors above can lift full coverage past 1. Without the clamp a dark
                // pigment could then give a negative multiplier in the glaze below.
                al = std::clamp(al, 0.0, 1.0);
                double t = 0;
                // The noise blend is stretched so that noise up to 0.3 gives t = 0 and noise from
                // 0.7 gives t = 1, which leaves clear patches of both colours. The offsets are
                // swapped against the load noise, so colour patches and load patches do not
                // coincide. In the gradient, the lower limit of 1 avoids a division by zero for a
                // layer whose shapes have no height, such as a level stroke.
                if (c2.isValid())
                    t = noiseMix ? std::clamp((noise_.fbm(x / 60.0 + oy, y / 60.0 + ox, 3) - 0.3) * 2.5, 0.0, 1.0)
                                 : std::clamp((y - top) / std::max(1.0, bottom - top), 0.0, 1.0);
                const QColor c = c2.isValid() ? mix(c1, c2, t) : c1;
                const double rgb[3] = {c.redF(), c.greenF(), c.blueF()};
                for (int k = 0; k < 3; ++k) {
                    float &d = paint_[i * 3 + k];
                    // A glaze multiplies and so cannot lighten: on paper at 1.0, a channel of 0.5
                    // with coverage 0.5 leaves 0.75, and a second such glaze 0.5625. Opaque paint
                    // blends towards its own colour instead, so it is the mode for white or pale
                    // things on top of darker washes.
                    d = opaque ? float(d * (1 - al) + rgb[k] * al) : float(d * (1 - al * (1 - rgb[k])));
                }
            }
        }
    }

    // Turns paint into pixels by multiplying paper colour, paper texture and paint. It leaves
    // paint_ as it is. The seed given here steers only the ragged margin and the grain, not the
    // painted shapes.
    QImage finish(uint64_t seed)
    {
        QImage img(PW, PH, QImage::Format_ARGB32_Premultiplied);
        // Makes the picture count as 513 x 377 units although it holds twice as many pixels each
        // way.
        img.setDevicePixelRatio(S);
        const QColor paperColour(251, 248, 239);
        Noise edge(uint32_t(seed) ^ 0x777u);
        for (int py = 0; py < PH; ++py) {
            QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(py));
            for (int px = 0; px < PW; ++px) {
                const size_t i = size_t(py) * PW + px;
                const double x = px / S, y = py / S;
                // Gives a brightness from 0.955 to 1.025, so raised spots can come out slightly
                // above the plain paper colour.
                const double tooth = 0.955 + 0.07 * paper_[i];
                // The paint stops a little short of the sheet's edge, unevenly.
                const double d = std::min({x, y, (PW - 1 - px) / S, (PH - 1 - py) / S});
                // The margin varies between 3 and 12 units, and the paint fades in over the next
                // 6. With a margin of 7, a pixel 10 units from the edge gets m = 0.5.
                const double margin = 3.0 + 9.0 * edge.fbm(x / 23.0, y / 23.0, 3);
                const double m = std::clamp((d - margin) / 6.0, 0.0, 1.0);
                double c[3];
                for (int k = 0; k < 3; ++k) {
                    // Fades the effect of the paint, not its colour: m = 0 gives 1.0, bare paper,
                    // and m = 0.5 turns a paint value of 0.4 into 0.7.
                    const double paint = 1.0 - (1.0 - paint_[i * 3 + k]) * m;
                    const double paperK = k == 0 ? paperColour.redF() : k == 1 ? paperColour.greenF() : paperColour.blueF();
                    // The clamp is needed at the top end: a red of 251 times a texture of 1.025 is
                    // about 257, which does not fit in a byte.
                    c[k] = std::clamp(paperK * tooth * paint * 255.0, 0.0, 255.0);
                }
                line[px] = qRgb(int(c[0]), int(c[1]), int(c[2]));
            }
        }
        addGrain(img, seed + 99, 3);
        return img;
    }

private:
    // Seeded once in the constructor and then advanced by each shape, tree and layer of the
    // painting.
    Rng rng_;
    Noise noise_;
    std::vector<float> paper_;
    // Softened copy of paper_, made once in the constructor and read for each pixel that a layer
    // covers.
    std::vector<float> tooth_;
    // Share of the light that the paint lets through, three floats per pixel in the order red,
    // green, blue. It starts at 1.0, which is untouched paper.
    std::vector<float> paint_;
};

// One pigment layer: shapes are painted as coverage first, then glazed on.
class Layer {
public:
    // The painter is opened on img_ here and stays open until apply. It draws in units, because
    // newLayer is given the scale.
    explicit Layer(Watercolour &wc) : wc_(wc), img_(newLayer(W, H, kSchaal)), p_(&img_)
    {
        p_.setRenderHint(QPainter::Antialiasing);
        p_.setPen(Qt::NoPen);
    }

    // Paints one wash as several translucent copies. The shape is deformed once into a common
    // base, then each copy gets a smaller wobble of its own. Where all the copies overlap the
    // coverage reaches about the requested opacity; along the rim only some of them do, which
    // gives an uneven, soft edge.
    void blob(const QPolygonF &shape, double opacity, double spread = 0.12, double maxDisp = 7, int layers = 18)
    {
        Rng &rng = wc_.rng();
        const QPolygonF base = deform(shape, 3, spread, 0.4, maxDisp, rng);
        // Solves for the opacity of one copy so that the whole stack reaches the wanted value: for
        // 0.75 with two copies, each gets 0.5, since 1 - 0.5 * 0.5 = 0.75. The cap of 0.99 matters
        // for callers that ask for 1.0, because each copy would then be solid and the soft rim
        // lost.
        const double a = 1.0 - std::pow(1.0 - std::clamp(opacity, 0.0, 0.99), 1.0 / layers);
        p_.setPen(Qt::NoPen);
        // White is a mere carrier: apply reads the alpha and the pigment comes later. The lower
        // limit of 1 keeps a very faint copy from being rounded away to nothing.
        p_.setBrush(QColor(255, 255, 255, std::clamp(int(std::lround(a * 255)), 1, 255)));
        for (int i = 0; i < layers; ++i)
            p_.drawPolygon(deform(base, 2, spread * 1.6, 0.6, maxDisp * 0.45, rng));
        // Uses the outline from before the deformation, so the colour gradient follows the
        // intended shape and not its random wobble.
        grow(shape.boundingRect());
    }

    // A small spot from a seven-sided outline in four copies. That keeps the work low enough for
    // the paintings that scatter hundreds of them. The height is 0.75 to 1 times the width, so the
    // spots do not look stamped.
    void dot(QPointF c, double r, double opacity)
    {
        blob(ellipsePoly(c, r, r * wc_.rng().range(0.75, 1.0), 7), opacity, 0.18, std::max(0.5, r * 0.3), 4);
    }

    // The limit on the wobble follows the smaller radius, a quarter of it, so that a flat ellipse
    // is not torn open by shifts suited to its length: radii of 40 and 20 give a limit of 5.
    void oval(QPointF c, double rx, double ry, double opacity, int layers = 10)
    {
        blob(ellipsePoly(c, rx, ry, 12), opacity, 0.12, std::max(0.6, std::min(rx, ry) * 0.25), layers);
    }

    // Draws a line in several passes, each with its own shifted points and pen width, using the
    // same opacity split as blob. The line needs at least one point, since the path starts at
    // pts[0].
    void stroke(const std::vector<QPointF> &line, double width, double opacity, int passes = 4)
    {
        Rng &rng = wc_.rng();
        const double a = 1.0 - std::pow(1.0 - std::clamp(opacity, 0.0, 0.99), 1.0 / passes);
        for (int k = 0; k < passes; ++k) {
            QPainterPath path;
            std::vector<QPointF> pts;
            for (const QPointF &q : line)
                pts.push_back(q + QPointF(rng.gauss() * width * 0.12, rng.gauss() * width * 0.12));
            path.moveTo(pts[0]);
            // Inner points serve as control points and the curve runs through the midpoints
            // between them, so it bends without corners. A line of two points skips this loop and
            // becomes one straight segment. Writing i + 1 < size avoids subtracting from an
            // unsigned size.
            for (size_t i = 1; i + 1 < pts.size(); ++i)
                path.quadTo(pts[i], (pts[i] + pts[i + 1]) / 2);
            path.lineTo(pts.back());
            QPen pen(QColor(255, 255, 255, std::clamp(int(std::lround(a * 255)), 1, 255)),
                     std::max(0.6, width * rng.range(0.75, 1.1)), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            p_.setPen(pen);
            // Without this the brush left by an earlier blob would fill the area between the curve
            // and its chord.
            p_.setBrush(Qt::NoBrush);
            p_.drawPath(path);
            // The path's bounds leave out the pen width, so a level stroke may add no height at
            // all to the layer's gradient range.
            grow(path.boundingRect());
        }
        // Puts back the state the constructor set, no pen, so that the thick round pen does not
        // linger on the painter.
        p_.setPen(Qt::NoPen);
    }

    // Lifting wet paint with a tissue leaves soft light patches (clouds).
    void lift(QPointF c, double rx, double ry, double amount)
    {
        // Pen, brush, composition mode and transform all change below. The matching restore is
        // what lets later shapes add coverage again, at their own place and scale.
        p_.save();
        // In this mode the alpha of what is drawn is taken away from the layer in proportion; the
        // black itself does not show.
        p_.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        p_.translate(c);
        // The circle of radius rx is squeezed into an ellipse, gradient included, so rx must not
        // be zero.
        p_.scale(1.0, ry / rx);
        QRadialGradient g(QPointF(0, 0), rx);
        // With amount 0.92 the centre gets alpha 234 and loses about 92 percent of its coverage.
        // The removal weakens to 0.7 of that at 0.6 of the radius and to nothing at the rim. The
        // amount must lie in 0 to 1 for the alpha to be valid.
        g.setColorAt(0, QColor(0, 0, 0, int(255 * amount)));
        g.setColorAt(0.6, QColor(0, 0, 0, int(255 * amount * 0.7)));
        g.setColorAt(1, QColor(0, 0, 0, 0));
        p_.setBrush(g);
        p_.setPen(Qt::NoPen);
        p_.drawEllipse(QPointF(0, 0), rx, rx);
        p_.restore();
    }

    // Builds a cloud of width w from four to seven overlapping lifts. It only removes coverage, so
    // it works after the sky has been drawn on the same layer and before apply.
    void cloud(QPointF c, double w, double amount)
    {
        Rng &rng = wc_.rng();
        const int lumps = rng.integer(4, 7);
        for (int i = 0; i < lumps; ++i) {
            // Gives each lump its own slot of the width, with a random place inside it, so the
            // lumps run from left to right without large holes.
            const double t = (i + rng.range(0.2, 0.8)) / lumps;
            // Rises from near 0 at the sides to 1 in the middle. It makes the middle lumps both
            // larger and higher, which gives the domed top.
            const double hump = std::sin(t * M_PI);
            const double r = w * rng.range(0.12, 0.2) * (0.6 + 0.6 * hump);
            lift(c + QPointF((t - 0.5) * w, -hump * w * rng.range(0.05, 0.16)), r, r * rng.range(0.7, 0.95), amount);
        }
        // A flatter base joins the lumps.
        lift(c + QPointF(0, w * 0.04), w * 0.45, w * 0.08, amount * 0.8);
    }

    // Rubs out coverage, so a later wash lands on clean paper (water, roads).
    void cut(const QPolygonF &shape)
    {
        p_.save();
        p_.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        p_.setBrush(Qt::black);
        p_.setPen(Qt::NoPen);
        // Solid black removes the coverage completely. The outline is wobbled afresh at each call,
        // so the edge of the hole and the edge of a wash laid into it later differ a little and
        // look hand-painted.
        p_.drawPolygon(deform(shape, 2, 0.05, 0.3, 2, wc_.rng()));
        p_.restore();
    }

    QPainter &painter() { return p_; }

    // Finishes the layer: takes its alpha as coverage, blurs it by bleed units, darkens the rim by
    // edge and hands it to the sheet. Layers reach the sheet in the order of their apply calls,
    // whatever the order in which they were made or drawn.
    void apply(const QColor &c1, const QColor &c2 = QColor(), double bleed = 1.4, double edge = 0.7,
               bool noiseMix = false, bool opaque = false, double granulation = 0.3)
    {
        // Ends drawing before the pixels are read. From here on the layer cannot take more shapes,
        // so blobs, strokes and cuts all have to come before apply.
        p_.end();
        std::vector<float> a(size_t(PW) * PH);
        for (int y = 0; y < PH; ++y) {
            // Reads the rows as 32-bit pixels, and needs the layer's picture to be PW by PH
            // pixels, the size the constructor asked for.
            const QRgb *line = reinterpret_cast<const QRgb *>(img_.constScanLine(y));
            for (int x = 0; x < PW; ++x)
                a[size_t(y) * PW + x] = qAlpha(line[x]) / 255.0f;
        }
        blurChannel(a, PW, PH, bleed * S);
        // An edge of 0 leaves out the rim and saves a second blur. The paintings use it for foam,
        // snow, wool and sails, where a dark outline would look wrong.
        if (edge > 0) {
            // Pigment drifts to the drying rim of a wash and leaves a darker line there.
            std::vector<float> wide = a;
            blurChannel(wide, PW, PH, 4.0 * S);
            // Just inside the rim the wide blur is lower than the coverage, and that difference is
            // added: 0.6 against 0.4 with edge 0.7 gives 0.6 + 0.7 * 1.8 * 0.2 = 0.852. Deep
            // inside a wash both are equal and nothing changes; outside it the difference is
            // negative and is dropped.
            for (size_t i = 0; i < a.size(); ++i)
                a[i] = std::min(1.0f, a[i] + float(edge) * 1.8f * std::max(0.0f, a[i] - wide[i]));
        }
        wc_.composite(a, c1, c2, top_, bottom_, noiseMix, opaque, granulation);
    }

private:
    // Widens the vertical range over which apply spreads its two colours. The range is cut to the
    // sheet, so a hill drawn down to y = 407 still reaches its second colour at the visible bottom
    // edge, 377.
    void grow(const QRectF &r)
    {
        top_ = std::min(top_, std::max(0.0, r.top()));
        bottom_ = std::max(bottom_, std::min(double(H), r.bottom()));
    }

    Watercolour &wc_;
    // Must stay declared before p_: members are built in this order and destroyed in reverse, so
    // the picture exists for as long as the painter that draws on it.
    QImage img_;
    QPainter p_;
    // An inverted range, so that the first shape passed to grow replaces both ends.
    double top_ = 1e9;
    double bottom_ = -1e9;
};

// ---------------------------------------------------------------- motifs

struct CloudSpot {
    // Centre of the cloud in units; w is its width, and the lumps, base and grey undersides are
    // all sized from it.
    QPointF at;
    double w;
};

// Paints the sky down to the horizon, with the clouds lifted out of the wet wash. Each painting
// calls it first, straight after making its sheet.
void skyWash(Watercolour &wc, const QColor &top, const QColor &bottom, double horizon,
             const std::vector<CloudSpot> &clouds, double opacity = 0.7)
{
    Layer sky(wc);
    // The height of horizon + 40 counts from y = -30, so the wash ends 10 units below the horizon:
    // 220 for a horizon of 210. The overlap avoids a strip of bare paper between sky and land.
    sky.blob(rectPoly(QRectF(-30, -30, W + 60, horizon + 40)), opacity, 0.05, 6, 14);
    for (const CloudSpot &c : clouds)
        sky.cloud(c.at, c.w, 0.92);
    // Lifting happens on the layer before this call, so the blur also softens the cloud edges. The
    // weak rim keeps them from being outlined too sharply.
    sky.apply(top, bottom, 2.5, 0.35, false, false, 0.2);
    // Grey undersides put weight into the lifted clouds.
    if (!clouds.empty()) {
        // A separate layer is needed because a layer carries a single set of pigments. Inside this
        // block the name hides the colour function shade.
        Layer shade(wc);
        Rng &rng = wc.rng();
        for (const CloudSpot &c : clouds)
            for (int i = 0; i < 3; ++i)
                shade.oval(c.at + QPointF(rng.range(-0.25, 0.25) * c.w, c.w * rng.range(0.06, 0.1)),
                           c.w * rng.range(0.12, 0.22), c.w * 0.04, 0.25, 6);
        shade.apply(QColor(200, 196, 218), QColor(), 3.0, 0.3);
    }
}

// Paints a tree with its foot at (x, ground). The crown's centre lies 0.82 of size above the foot
// and its outer lobes reach about 1.18: a size of 90 gives a tree roughly 106 units tall. Trunk,
// crown and shadow are three glazes, applied in that order.
void tree(Watercolour &wc, double x, double ground, double size, const QColor &leaf, const QColor &leaf2,
          const QColor &trunk = QColor(120, 90, 70))
{
    Rng &rng = wc.rng();
    Layer t(wc);
    t.stroke({QPointF(x, ground), QPointF(x + rng.range(-1, 1), ground - size * 0.35),
              QPointF(x + rng.range(-1.5, 1.5), ground - size * 0.62)},
             std::max(1.5, size * 0.08), 0.75, 3);
    // The two side branches end at 0.64 and 0.6 of size, inside the crown, whose underside lies at
    // about 0.48. The trunk likewise runs up into the leaves, so no gap shows between wood and
    // foliage.
    t.stroke({QPointF(x, ground - size * 0.5), QPointF(x - size * 0.1, ground - size * 0.64)},
             std::max(1.0, size * 0.035), 0.6, 2);
    t.stroke({QPointF(x, ground - size * 0.46), QPointF(x + size * 0.11, ground - size * 0.6)},
             std::max(1.0, size * 0.035), 0.6, 2);
    t.apply(trunk, QColor(), 0.8, 0.4);
    Layer c(wc);
    const QPointF centre(x, ground - size * 0.82);
    c.oval(centre, size * 0.38, size * 0.34, 0.65, 12);
    for (int i = 0; i < 5; ++i) {
        // The lobes stand 72 degrees apart with a random turn of less than one radian, about 57
        // degrees, so they stay spread round the centre but the outline differs from tree to tree.
        const double a = 2 * M_PI * i / 5 + rng.range(0, 1);
        c.oval(centre + QPointF(std::cos(a) * size * 0.2, std::sin(a) * size * 0.16), size * 0.22, size * 0.2, 0.4, 8);
    }
    c.apply(leaf, leaf2, 1.2, 0.8, true);
    // Shadow side.
    Layer s(wc);
    // Set off to the right and down from the crown's centre, so the light seems to come from the
    // upper left.
    s.oval(centre + QPointF(size * 0.12, size * 0.12), size * 0.24, size * 0.18, 0.35, 8);
    s.apply(shade(leaf2, 0.75), QColor(), 1.5, 0.6);
}

// Outlines a fir in one closed line: up the left side, over the tip, down the right side. The
// right side repeats the measures of the left but draws its own random shifts, so the tree is not
// an exact mirror image.
QPolygonF pineShape(double x, double ground, double h, double w, Rng &rng)
{
    QPolygonF poly;
    poly << QPointF(x - w * 0.06, ground);
    const int tiers = 5;
    for (int i = 0; i < tiers; ++i) {
        const double t0 = double(i) / tiers;
        // Branches shorten towards the top. For w = 40 the lowest tier reaches 21 units from the
        // stem and the top one 5; the added unit keeps a narrow tree from losing its upper tiers.
        const double half = w * 0.5 * (1 - t0) + 1;
        poly << QPointF(x - half, ground - h * (0.12 + t0 * 0.85) + rng.range(-1, 1));
        // The notch between two tiers: closer to the stem than the branch tip and 0.06 of h above
        // it, which makes the branches slope downwards.
        poly << QPointF(x - half * 0.45, ground - h * (0.18 + t0 * 0.85));
    }
    poly << QPointF(x, ground - h);
    for (int i = tiers - 1; i >= 0; --i) {
        const double t0 = double(i) / tiers;
        const double half = w * 0.5 * (1 - t0) + 1;
        poly << QPointF(x + half * 0.45, ground - h * (0.18 + t0 * 0.85));
        poly << QPointF(x + half, ground - h * (0.12 + t0 * 0.85) + rng.range(-1, 1));
    }
    poly << QPointF(x + w * 0.06, ground);
    return poly;
}

// Scatters blades of grass between y0 and y1 in one layer. The further down a blade stands, the
// nearer it seems, so its length and width grow with t: halfway down, the default lengths give a
// blade 7.5 long and 1.4 wide.
void grassStrokes(Watercolour &wc, double y0, double y1, int count, const QColor &c, double opacity,
                  double minLen = 3, double maxLen = 12)
{
    Rng &rng = wc.rng();
    Layer g(wc);
    for (int i = 0; i < count; ++i) {
        const double y = rng.range(y0, y1);
        const double t = (y - y0) / std::max(1.0, y1 - y0);
        const double x = rng.range(-10, W + 10);
        const double len = minLen + (maxLen - minLen) * t;
        g.stroke({QPointF(x, y), QPointF(x + rng.range(-2, 2), y - len * 0.5), QPointF(x + rng.range(-3, 3), y - len)},
                 0.8 + t * 1.2, opacity, 1);
    }
    g.apply(c, QColor(), 0.6, 0.3);
}

// Scatters spots that grow from rMin at y0 to rMax at y1, for flowers, leaves and snow. Pale
// colours need opaque, since as a glaze they would hardly show on grass.
void dots(Watercolour &wc, double y0, double y1, int count, double rMin, double rMax, const QColor &c,
          double opacity, double xMin = -5, double xMax = W + 5, bool opaque = false)
{
    Rng &rng = wc.rng();
    Layer l(wc);
    for (int i = 0; i < count; ++i) {
        // An exponent below 1 pushes values up, 0.5 becoming about 0.57, so somewhat more of the
        // spots land in the lower, nearer part.
        const double t = std::pow(rng.uniform(), 0.8);
        const double y = y0 + (y1 - y0) * t;
        l.dot(QPointF(rng.range(xMin, xMax), y), rMin + (rMax - rMin) * t, opacity);
    }
    l.apply(c, QColor(), 0.7, 0.5, false, opaque);
}

// Two bent strokes that meet at c, the body, with s as the span of one wing. It only draws; the
// caller applies the layer, so several birds can share one.
void bird(Layer &l, QPointF c, double s)
{
    l.stroke({c + QPointF(-s, -s * 0.2), c + QPointF(-s * 0.5, -s * 0.55), c}, 1.1, 0.9, 1);
    l.stroke({c, c + QPointF(s * 0.5, -s * 0.55), c + QPointF(s, -s * 0.2)}, 1.1, 0.9, 1);
}

// ---------------------------------------------------------------- paintings

QImage rollingHills()
{
    Watercolour wc(1001);
    skyWash(wc, QColor(110, 165, 220), QColor(240, 225, 200), 210, {{{110, 70}, 120}, {{340, 55}, 150}, {{455, 130}, 90}});
    Layer far(wc);
    far.blob(ridgePoly(hills(200, 16, 1)), 0.5);
    far.apply(QColor(150, 165, 210), QColor(165, 195, 180), 1.6, 0.6);
    Layer mid(wc);
    mid.blob(ridgePoly(hills(232, 20, 2)), 0.62);
    mid.apply(QColor(170, 205, 110), QColor(120, 175, 90), 1.4, 0.7, true);
    // The second hills call uses the seed of the middle hill and so gives that same ridge back.
    // Adding 6 puts the feet slightly below the ridge line, so the trees stand in the hill and not
    // on its outline.
    for (int i = 0; i < 6; ++i)
        tree(wc, 60 + i * 18 + (i % 2) * 6, hills(232, 20, 2)(60 + i * 18) + 6, 22 + (i % 3) * 5, QColor(90, 150, 80),
             QColor(60, 120, 90));
    Layer nearHill(wc);
    // Kept in a variable because the large tree further down needs the same ridge. The low
    // frequencies give a single broad swell.
    const auto nearY = hills(292, 24, 3, 0.4, 1.0);
    nearHill.blob(ridgePoly(nearY), 0.7);
    nearHill.apply(QColor(190, 215, 90), QColor(90, 150, 60), 1.4, 0.7, true);
    Layer path(wc);
    // The path starts 20 units below the sheet and narrows towards the crest. It is applied
    // opaque, as its light sand colour would turn green if glazed over the hill.
    path.blob(QPolygonF({QPointF(190, H + 20), QPointF(240, 345), QPointF(292, 318), QPointF(300, 300),
                         QPointF(296, 292), QPointF(304, 292), QPointF(312, 300), QPointF(312, 322),
                         QPointF(275, 352), QPointF(260, H + 20)}),
              0.7, 0.04, 2, 12);
    path.apply(QColor(235, 205, 150), QColor(), 1.2, 0.6, false, true);
    tree(wc, 420, nearY(420) + 10, 90, QColor(110, 170, 70), QColor(50, 120, 80));
    grassStrokes(wc, 290, H, 500, QColor(90, 150, 60), 0.5);
    dots(wc, 300, H, 70, 1.2, 3.2, QColor(250, 220, 70), 0.9, -5, W + 5, true);
    dots(wc, 300, H, 50, 1.0, 2.8, QColor(255, 255, 250), 0.9, -5, W + 5, true);
    return wc.finish(1);
}

QImage seaView()
{
    Watercolour wc(1002);
    skyWash(wc, QColor(100, 160, 220), QColor(250, 230, 200), 200, {{{90, 60}, 130}, {{260, 95}, 100}, {{430, 50}, 120}});
    Layer sun(wc);
    sun.blob(ellipsePoly(QPointF(380, 120), 20, 20, 24), 0.6, 0.03, 1.2, 10);
    sun.apply(QColor(250, 210, 110), QColor(), 2.0, 0.5);
    Layer isle(wc);
    isle.blob(QPolygonF({QPointF(-20, 201), QPointF(30, 184), QPointF(80, 180), QPointF(130, 190), QPointF(170, 201)}),
              0.55);
    isle.apply(QColor(150, 175, 140), QColor(130, 160, 150), 1.2, 0.6);
    Layer sea(wc);
    // The rectangle starts at the horizon, y = 200, and ends 30 units below the sheet. It comes
    // after the island, whose foot at 201 is thereby covered by the edge of the water.
    sea.blob(rectPoly(QRectF(-30, 200, W + 60, H - 170)), 0.75, 0.02, 2, 14);
    sea.apply(QColor(90, 170, 200), QColor(30, 100, 160), 1.4, 0.2, false, false, 0.2);
    Rng &rng = wc.rng();
    Layer ripples(wc);
    for (int i = 0; i < 70; ++i) {
        // An exponent above 1 pulls values down, 0.5 becoming about 0.41, so more ripples lie near
        // the horizon. Together with length and width growing with t this gives the water its
        // depth.
        const double y = 205 + std::pow(rng.uniform(), 1.3) * 170;
        const double t = (y - 200) / 177.0;
        const double x = rng.range(-20, W);
        const double len = 10 + t * 60;
        ripples.stroke({QPointF(x, y), QPointF(x + len * 0.5, y + rng.range(-1, 1)), QPointF(x + len, y)}, 1 + t * 3, 0.4, 2);
    }
    ripples.apply(QColor(40, 100, 160), QColor(), 1.0, 0.4, false, false, 0.1);
    Layer foam(wc);
    for (int i = 0; i < 45; ++i) {
        const double y = 215 + std::pow(rng.uniform(), 1.2) * 160;
        const double t = (y - 200) / 177.0;
        const double x = rng.range(-20, W);
        const double len = 6 + t * 40;
        foam.stroke({QPointF(x, y), QPointF(x + len * 0.5, y - 1 - t * 2), QPointF(x + len, y)}, 0.8 + t * 2.2, 0.8, 2);
    }
    // Opaque white, because a white glaze would leave the blue water as it is. It follows the
    // ripples so that the crests lie on top of them.
    foam.apply(QColor(255, 255, 250), QColor(), 0.6, 0, false, true);
    // Sailing boat.
    Layer hull(wc);
    hull.blob(QPolygonF({QPointF(270, 250), QPointF(340, 250), QPointF(330, 262), QPointF(280, 262)}), 0.85, 0.05, 1, 10);
    hull.apply(QColor(200, 70, 60), QColor(), 0.8, 0.6);
    Layer mast(wc);
    mast.stroke({QPointF(305, 250), QPointF(305, 190)}, 1.6, 0.9, 2);
    mast.apply(QColor(90, 70, 60), QColor(), 0.5, 0.2);
    Layer sails(wc);
    sails.blob(QPolygonF({QPointF(308, 192), QPointF(336, 246), QPointF(308, 246)}), 0.95, 0.03, 1, 10);
    sails.blob(QPolygonF({QPointF(302, 198), QPointF(302, 246), QPointF(280, 246)}), 0.95, 0.03, 1, 10);
    sails.apply(QColor(255, 253, 245), QColor(), 0.6, 0, false, true);
    Layer sailShade(wc);
    // A glaze laid over the opaque sails. Applied before them it would be covered.
    sailShade.blob(QPolygonF({QPointF(308, 215), QPointF(324, 246), QPointF(308, 246)}), 0.3, 0.05, 1, 6);
    sailShade.apply(QColor(200, 200, 225));
    Layer gulls(wc);
    bird(gulls, QPointF(150, 110), 8);
    bird(gulls, QPointF(175, 125), 6);
    bird(gulls, QPointF(440, 160), 5);
    gulls.apply(QColor(90, 90, 110), QColor(), 0.4, 0);
    // Lighthouse on the island.
    Layer tower(wc);
    // The foot at y = 182 lies just inside the island's outline. The tower is opaque to hide sky
    // and land behind it, and the red bands are glazed on afterwards, narrowing with the tower.
    tower.blob(QPolygonF({QPointF(66, 182), QPointF(76, 182), QPointF(74, 150), QPointF(68, 150)}), 0.9, 0.02, 0.4, 8);
    tower.apply(QColor(255, 252, 245), QColor(), 0.5, 0.2, false, true);
    Layer bands(wc);
    bands.blob(QPolygonF({QPointF(66.5, 176), QPointF(75.5, 176), QPointF(75.2, 170), QPointF(66.8, 170)}), 0.9, 0.02, 0.3, 6);
    bands.blob(QPolygonF({QPointF(67.3, 163), QPointF(74.7, 163), QPointF(74.4, 157), QPointF(67.6, 157)}), 0.9, 0.02, 0.3, 6);
    bands.blob(QPolygonF({QPointF(66, 150), QPointF(76, 150), QPointF(71, 142)}), 0.9, 0.02, 0.3, 6);
    bands.apply(QColor(210, 50, 50), QColor(), 0.5, 0.3);
    return wc.finish(2);
}

QImage flowerField()
{
    Watercolour wc(1003);
    skyWash(wc, QColor(140, 190, 230), QColor(250, 240, 215), 200, {{{150, 70}, 140}, {{400, 90}, 120}});
    Layer treesFar(wc);
    Rng &rng = wc.rng();
    for (int i = 0; i < 18; ++i)
        treesFar.oval(QPointF(i * 30 + rng.range(-5, 5), 196 + rng.range(-3, 3)), rng.range(12, 20), rng.range(8, 13), 0.5, 8);
    treesFar.apply(QColor(120, 160, 150), QColor(150, 170, 130), 1.4, 0.6, true);
    Layer field(wc);
    field.blob(ridgePoly(hills(206, 3, 4)), 0.72);
    field.apply(QColor(180, 210, 100), QColor(90, 150, 60), 1.4, 0.5);
    grassStrokes(wc, 215, H, 420, QColor(80, 140, 60), 0.45);
    // Four sowings of flowers start a little lower each time, from y = 210 to 220. The first three
    // are glazes and take on some of the green beneath; the white ones need opaque paint to show.
    dots(wc, 210, H, 420, 0.8, 6.5, QColor(220, 40, 40), 0.85);
    dots(wc, 212, H, 160, 0.6, 4.0, QColor(250, 210, 50), 0.85);
    dots(wc, 214, H, 110, 0.6, 4.0, QColor(80, 110, 220), 0.8);
    dots(wc, 220, H, 90, 0.6, 3.5, QColor(255, 255, 250), 0.9, -5, W + 5, true);
    // Dark hearts in the nearest poppies.
    Layer hearts(wc);
    // The hearts are scattered on their own, without looking up where the poppies fell, and are
    // kept to y = 320 and below. Poppy dots at that height already have a radius of about 4.5,
    // against 1.3 for a heart.
    for (int i = 0; i < 40; ++i)
        hearts.dot(QPointF(rng.range(0, W), rng.range(320, H)), 1.3, 0.9);
    hearts.apply(QColor(60, 30, 40), QColor(), 0.5, 0);
    return wc.finish(3);
}

QImage forest()
{
    Watercolour wc(1004);
    skyWash(wc, QColor(170, 200, 220), QColor(250, 235, 190), 230, {{{250, 70}, 160}});
    Rng &rng = wc.rng();
    Layer far(wc);
    // The most distant of three rows of firs. Going from far to near, the trees get taller, the
    // opacity rises and the colour darkens, which stands in for haze.
    for (int i = 0; i < 26; ++i) {
        const double x = i * 21 + rng.range(-6, 6);
        far.blob(pineShape(x, 215, rng.range(45, 80), rng.range(20, 28), rng), 0.45, 0.08, 2, 8);
    }
    far.apply(QColor(150, 175, 195), QColor(), 1.6, 0.6);
    Layer mid(wc);
    for (int i = 0; i < 14; ++i) {
        // Leaves out trees whose x falls between 200 and 300, so the wood stays open where the
        // path runs to the horizon.
        const double x = i * 40 + rng.range(-10, 10);
        if (x > 200 && x < 300)
            continue;
        mid.blob(pineShape(x, 250 + rng.range(-5, 5), rng.range(100, 150), rng.range(34, 46), rng), 0.6, 0.08, 2, 10);
    }
    mid.apply(QColor(90, 150, 130), QColor(70, 120, 110), 1.3, 0.7, true);
    Layer ground(wc);
    ground.blob(ridgePoly(hills(248, 4, 5)), 0.6);
    ground.apply(QColor(180, 190, 100), QColor(110, 130, 70), 1.4, 0.5);
    Layer path(wc);
    path.blob(QPolygonF({QPointF(170, H + 20), QPointF(240, 300), QPointF(255, 262), QPointF(262, 250),
                         QPointF(272, 250), QPointF(285, 280), QPointF(360, H + 20)}),
              0.7, 0.05, 3, 12);
    path.apply(QColor(230, 200, 140), QColor(), 1.2, 0.6, false, true);
    Layer nearTrees(wc);
    // The feet of these trees lie near or below the lower edge, so they frame the view: the first
    // stands at 387 and is 340 tall, which puts its tip at y = 47.
    nearTrees.blob(pineShape(40, H + 10, 340, 120, rng), 0.8, 0.06, 3, 14);
    nearTrees.blob(pineShape(470, H + 10, 360, 130, rng), 0.8, 0.06, 3, 14);
    nearTrees.blob(pineShape(120, H - 10, 230, 80, rng), 0.75, 0.06, 3, 14);
    nearTrees.apply(QColor(50, 110, 80), QColor(40, 80, 70), 1.2, 0.8, true);
    grassStrokes(wc, 260, H, 300, QColor(70, 110, 60), 0.5);
    // Two toadstools by the path.
    for (int i = 0; i < 2; ++i) {
        // The stem's foot: (190, 330) for the first toadstool and (350, 340) for the second, one
        // on each side of the path.
        const QPointF m(i ? 350 : 190, i ? 340 : 330);
        Layer stem(wc);
        // The order matters: opaque stem, then the cap glazed over its top, then opaque white
        // spots confined to the cap by the limits given to dots.
        stem.blob(QPolygonF({m + QPointF(-3, 0), m + QPointF(3, 0), m + QPointF(2, -10), m + QPointF(-2, -10)}), 0.95, 0.03, 0.5, 6);
        stem.apply(QColor(250, 245, 230), QColor(), 0.6, 0, false, true);
        Layer cap(wc);
        cap.blob(QPolygonF({m + QPointF(-10, -9), m + QPointF(-6, -16), m + QPointF(0, -18), m + QPointF(6, -16),
                            m + QPointF(10, -9)}),
                 0.9, 0.04, 0.8, 8);
        cap.apply(QColor(220, 50, 40), QColor(), 0.7, 0.6);
        dots(wc, m.y() - 15, m.y() - 11, 3, 1.0, 1.2, QColor(255, 255, 250), 1.0, m.x() - 6, m.x() + 6, true);
    }
    return wc.finish(4);
}

QImage mountains()
{
    Watercolour wc(1005);
    skyWash(wc, QColor(100, 150, 215), QColor(225, 232, 240), 220, {{{380, 60}, 130}});
    Rng &rng = wc.rng();
    // Summit position, summit height as a y value, and half the width at the foot. A smaller top
    // means a higher mountain.
    struct Peak {
        double x, top, half;
    };
    const std::vector<Peak> back = {{60, 70, 120}, {230, 40, 150}, {420, 80, 130}};
    const std::vector<Peak> front = {{140, 130, 110}, {360, 120, 140}, {520, 140, 100}};
    // Seven points, from the left foot over the summit to the right foot. The shoulders halfway
    // are shifted by up to 8 units through the captured generator, so each call gives a different
    // flank.
    auto mountainPoly = [&](const Peak &pk, double base) {
        QPolygonF poly;
        poly << QPointF(pk.x - pk.half, base);
        poly << QPointF(pk.x - pk.half * 0.5, pk.top + (base - pk.top) * 0.45 + rng.range(-8, 8));
        poly << QPointF(pk.x - pk.half * 0.15, pk.top + 15);
        poly << QPointF(pk.x, pk.top);
        poly << QPointF(pk.x + pk.half * 0.2, pk.top + 20);
        poly << QPointF(pk.x + pk.half * 0.55, pk.top + (base - pk.top) * 0.5 + rng.range(-8, 8));
        poly << QPointF(pk.x + pk.half, base);
        return poly;
    };
    // Row 0 is the pale range at the back and row 1 the darker one in front. A row is finished,
    // snow included, before the next one starts, so the front range is glazed over the back one.
    for (int row = 0; row < 2; ++row) {
        const auto &peaks = row ? front : back;
        const double base = row ? 265 : 240;
        Layer m(wc);
        for (const Peak &pk : peaks)
            m.blob(mountainPoly(pk, base), row ? 0.65 : 0.5, 0.06, 4, 14);
        m.apply(row ? QColor(120, 130, 170) : QColor(160, 165, 205), row ? QColor(110, 140, 130) : QColor(180, 190, 210),
                1.3, 0.8);
        // Snow caps stay white; shade their right side in blue.
        Layer snow(wc);
        Layer snowShade(wc);
        for (const Peak &pk : peaks) {
            // The snow ends 45 units below the summit at the back and 35 in front. The points
            // around this line go up and down to make a jagged lower edge.
            const double snowLine = pk.top + (row ? 35 : 45);
            snow.blob(QPolygonF({QPointF(pk.x, pk.top - 1), QPointF(pk.x + pk.half * 0.16, snowLine - 4),
                                 QPointF(pk.x + pk.half * 0.06, snowLine + 2), QPointF(pk.x - pk.half * 0.05, snowLine - 6),
                                 QPointF(pk.x - pk.half * 0.14, snowLine + 3), QPointF(pk.x - pk.half * 0.2, snowLine - 3)}),
                      0.92, 0.05, 1.5, 10);
            snowShade.blob(QPolygonF({QPointF(pk.x + 1, pk.top + 2), QPointF(pk.x + pk.half * 0.15, snowLine - 4),
                                      QPointF(pk.x + 2, snowLine)}),
                           0.35, 0.05, 1, 6);
        }
        // Both layers are filled in the same loop, but the opaque snow must be applied first; the
        // other way round it would cover its own blue shadow.
        snow.apply(QColor(255, 255, 252), QColor(), 0.8, 0, false, true);
        snowShade.apply(QColor(170, 190, 230), QColor(), 0.8, 0.3);
    }
    Layer lake(wc);
    // The water's edge starts 3 units above the foot of the front mountains at 265, so no bare
    // paper is left between them.
    lake.blob(rectPoly(QRectF(-30, 262, W + 60, 50)), 0.7, 0.02, 2, 12);
    lake.apply(QColor(120, 180, 210), QColor(80, 140, 190), 1.2, 0.4);
    Layer glint(wc);
    for (int i = 0; i < 18; ++i) {
        const double x = rng.range(0, W), y = rng.range(268, 305);
        glint.stroke({QPointF(x, y), QPointF(x + rng.range(10, 30), y)}, 1.2, 0.8, 1);
    }
    glint.apply(QColor(255, 255, 250), QColor(), 0.5, 0, false, true);
    Layer meadow(wc);
    const auto shore = hills(310, 8, 6);
    meadow.blob(ridgePoly(shore), 0.7);
    meadow.apply(QColor(170, 205, 100), QColor(100, 160, 70), 1.3, 0.7);
    Layer pines(wc);
    for (int i = 0; i < 7; ++i) {
        // Two groups: four firs at x = 15 to 93 and three at 460 to 500, which leaves the view
        // over the lake free. Each takes its foot from the shore curve, 8 units lower so that it
        // stands in the meadow.
        const double x = i < 4 ? 15 + i * 26 : 380 + i * 20;
        pines.blob(pineShape(x, shore(x) + 8, rng.range(70, 110), rng.range(26, 34), rng), 0.75, 0.06, 2, 10);
    }
    pines.apply(QColor(50, 110, 80), QColor(), 1.1, 0.8);
    grassStrokes(wc, 312, H, 260, QColor(80, 140, 60), 0.45);
    dots(wc, 320, H, 50, 1, 3, QColor(230, 120, 200), 0.85);
    return wc.finish(5);
}

QImage windmill()
{
    Watercolour wc(1006);
    skyWash(wc, QColor(110, 160, 220), QColor(240, 235, 215), 260,
            {{{90, 80}, 150}, {{300, 50}, 120}, {{450, 140}, 110}, {{200, 170}, 90}});
    Rng &rng = wc.rng();
    Layer treeLine(wc);
    for (int i = 0; i < 10; ++i)
        treeLine.oval(QPointF(370 + i * 16, 256 + rng.range(-2, 2)), rng.range(8, 12), rng.range(6, 9), 0.5, 8);
    treeLine.apply(QColor(120, 150, 140));
    // One outline is used three times: to cut the canal out of the polder and out of the ditches,
    // and to paint the water. Change it here and all three stay matched.
    const QPolygonF canalShape({QPointF(-30, 320), QPointF(200, 300), QPointF(330, 296), QPointF(W + 30, 300),
                                QPointF(W + 30, 340), QPointF(-30, 356)});
    Layer polder(wc);
    polder.blob(rectPoly(QRectF(-30, 260, W + 60, H - 230)), 0.65, 0.02, 2, 12);
    // The grass is removed before the polder is applied, since blue glazed over green would give
    // murky water.
    polder.cut(canalShape);
    polder.apply(QColor(180, 210, 100), QColor(100, 160, 70), 1.3, 0.4);
    // Ditches run towards the horizon.
    Layer ditches(wc);
    for (int i = -3; i <= 6; ++i) {
        // Positions along the bottom edge, 150 apart. Each ditch runs to a point ten times closer
        // to x = 256, so they converge: -194 goes to 211 and 1156 to 346.
        const double bx = 256 + i * 150;
        ditches.stroke({QPointF(bx, H + 10), QPointF(256 + (bx - 256) * 0.1, 262)}, 2.5, 0.6, 2);
    }
    ditches.cut(canalShape);
    ditches.apply(QColor(110, 160, 200), QColor(), 0.6, 0.3);
    // Canal in front with the mill reflected.
    Layer canal(wc);
    canal.blob(canalShape, 0.7, 0.03, 3, 14);
    canal.apply(QColor(150, 195, 225), QColor(90, 150, 200), 1.3, 0.5);
    // The middle of the mill's foot. All parts are given as offsets from it, with negative y
    // upwards, so the mill can be moved as a whole.
    const QPointF mill(320, 262);
    Layer reflect(wc);
    // Upside down: as wide as the body near the far bank and narrower towards the viewer. The
    // offsets 38 to 70 place it at y = 300 to 332, inside the canal.
    reflect.blob(QPolygonF({mill + QPointF(-22, 38), mill + QPointF(22, 38), mill + QPointF(14, 70), mill + QPointF(-14, 70)}),
                 0.35, 0.05, 2, 8);
    reflect.apply(QColor(80, 80, 100), QColor(), 2.0, 0.2);
    // The mill: tapering body, stage, cap and four sails.
    Layer body(wc);
    body.blob(QPolygonF({mill + QPointF(-24, 0), mill + QPointF(24, 0), mill + QPointF(14, -92), mill + QPointF(-14, -92)}),
              0.85, 0.02, 1, 12);
    body.apply(QColor(120, 100, 90), QColor(80, 70, 80), 0.9, 0.7);
    Layer stage(wc);
    stage.stroke({mill + QPointF(-32, -40), mill + QPointF(32, -40)}, 3.5, 0.9, 2);
    stage.blob(QPolygonF({mill + QPointF(-16, -92), mill + QPointF(16, -92), mill + QPointF(10, -104), mill + QPointF(0, -108),
                          mill + QPointF(-10, -104)}),
               0.9, 0.02, 0.8, 10);
    stage.apply(QColor(70, 60, 60), QColor(), 0.6, 0.4);
    Layer details(wc);
    details.oval(mill + QPointF(0, -8), 4, 8, 0.9, 6);
    details.oval(mill + QPointF(0, -62), 3, 4, 0.9, 6);
    details.apply(QColor(220, 200, 140), QColor(), 0.5, 0.3);
    // Lies within the cap, which spans 92 to 108 units above the foot, so the sails turn from the
    // right part of the mill.
    const QPointF hub = mill + QPointF(0, -98);
    Layer sailsFrame(wc);
    Layer sailsCloth(wc);
    for (int k = 0; k < 4; ++k) {
        // The sails stand a quarter turn apart, and the first is tilted by 0.35 radian, about 20
        // degrees, to avoid an upright cross. The vector side is dir turned by 90 degrees; it puts
        // cloth and lattice on the same side of each arm.
        const double a = 0.35 + k * M_PI / 2;
        const QPointF dir(std::cos(a), std::sin(a));
        const QPointF side(-dir.y(), dir.x());
        const QPointF tip = hub + dir * 82;
        sailsFrame.stroke({hub, tip}, 2.2, 0.95, 2);
        for (int j = 1; j <= 6; ++j) {
            // Six crossbars, from 25 to 80 units along an arm of 82, so the last one stays just
            // short of the tip.
            const QPointF q = hub + dir * (14 + j * 11);
            sailsFrame.stroke({q, q + side * 12}, 0.9, 0.8, 1);
        }
        sailsFrame.stroke({hub + dir * 14 + side * 12, tip + side * 12}, 1.0, 0.8, 1);
        sailsCloth.blob(QPolygonF({hub + dir * 16 + side * 2, tip + side * 2, tip + side * 11, hub + dir * 16 + side * 11}),
                        0.6, 0.02, 0.5, 8);
    }
    // The cloth is applied before the frame although both are drawn in one loop: as opaque paint
    // it would otherwise hide the dark lattice.
    sailsCloth.apply(QColor(245, 235, 215), QColor(), 0.6, 0.2, false, true);
    sailsFrame.apply(QColor(70, 55, 50), QColor(), 0.4, 0.2);
    Layer reeds(wc);
    for (int i = 0; i < 50; ++i) {
        const double x = rng.range(-10, 200);
        const double y = rng.range(345, H + 5);
        reeds.stroke({QPointF(x, y), QPointF(x + rng.range(-4, 4), y - rng.range(18, 40))}, 1.3, 0.7, 1);
    }
    reeds.apply(QColor(110, 140, 60), QColor(), 0.5, 0.3);
    Layer birds(wc);
    bird(birds, QPointF(180, 110), 7);
    bird(birds, QPointF(200, 100), 5);
    birds.apply(QColor(80, 80, 100), QColor(), 0.4, 0);
    return wc.finish(6);
}

QImage tulipField()
{
    Watercolour wc(1007);
    skyWash(wc, QColor(110, 165, 225), QColor(240, 235, 220), 190, {{{120, 60}, 140}, {{380, 80}, 130}});
    Rng &rng = wc.rng();
    Layer farm(wc);
    farm.blob(QPolygonF({QPointF(380, 188), QPointF(380, 170), QPointF(394, 158), QPointF(408, 170), QPointF(408, 188)}), 0.85, 0.02, 0.6, 8);
    farm.apply(QColor(190, 80, 60));
    Layer farmTrees(wc);
    for (int i = 0; i < 6; ++i)
        farmTrees.oval(QPointF(350 + i * 20 + (i > 2 ? 60 : 0), 178 + rng.range(-3, 3)), rng.range(8, 12), rng.range(9, 14), 0.55, 8);
    farmTrees.apply(QColor(90, 140, 100));
    Layer land(wc);
    land.blob(rectPoly(QRectF(-30, 188, W + 60, H)), 0.6, 0.02, 2, 10);
    land.apply(QColor(150, 190, 100), QColor(110, 160, 80), 1.4, 0.3);
    // The vanishing point of the rows. It lies above the field, which begins at about y = 188, so
    // the rows draw together without quite meeting.
    const QPointF vp(256, 175);
    const QColor cols[] = {QColor(230, 40, 50), QColor(250, 210, 40), QColor(240, 120, 170), QColor(150, 80, 200),
                           QColor(250, 140, 40), QColor(230, 40, 50), QColor(255, 250, 245), QColor(250, 210, 40)};
    const int stripes = 13;
    for (int i = 0; i < stripes; ++i) {
        // Stripes 118 wide with 30 between them, measured along the bottom edge. They start far
        // outside the sheet because a row that misses the bottom edge can still come into view
        // higher up: the first ends at x = -582 below but at about 194 at y = 190.
        const double b0 = -700 + i * 148, b1 = b0 + 118;
        // Moves a position bx on the bottom edge along its line to the vanishing point: at y = 377
        // it returns bx itself, at y = 175 it returns 256.
        auto at = [&](double bx, double y) { return vp.x() + (bx - vp.x()) * (y - vp.y()) / (H - vp.y()); };
        // Eight colours serve thirteen rows, so the list starts again at the ninth.
        const QColor c = cols[i % 8];
        const double y0 = 190;
        Layer stripe(wc);
        stripe.blob(QPolygonF({QPointF(at(b0, y0), y0), QPointF(at(b1, y0), y0), QPointF(at(b1, H + 20), H + 20),
                               QPointF(at(b0, H + 20), H + 20)}),
                    0.8, 0.01, 1.5, 10);
        // True just for the near-white entry, whose lightness is 250. That row gets fixed tones,
        // including blue-grey blooms, where the others use darker shades of their own colour.
        const bool white = c.lightness() > 240;
        stripe.apply(white ? QColor(250, 240, 235) : c, white ? QColor() : shade(c, 0.85), 1.0, 0.5);
        // Individual blooms in the near part of the row.
        Layer blooms(wc);
        // The distance between lines of blooms grows towards the viewer, from 5.8 at y = 230 to
        // about 13 at y = 350. The blooms and their sideways spacing grow in step through t.
        for (double y = 230; y < H + 5; y += 4 + (y - 200) * 0.06) {
            const double t = (y - vp.y()) / (H - vp.y());
            const double x0 = at(b0, y), x1 = at(b1, y);
            for (double x = x0 + 4 * t; x < x1 - 2 * t; x += 3 + t * 10)
                blooms.oval(QPointF(x + rng.range(-1, 1) * t * 3, y), 1 + t * 3.2, 1.5 + t * 4.2, 0.6, 3);
        }
        blooms.apply(white ? QColor(210, 210, 230) : shade(c, 0.8), QColor(), 0.5, 0.4);
    }
    return wc.finish(7);
}

QImage river()
{
    Watercolour wc(1008);
    skyWash(wc, QColor(130, 180, 225), QColor(245, 235, 210), 190, {{{200, 60}, 160}, {{440, 100}, 100}});
    Rng &rng = wc.rng();
    Layer far(wc);
    far.blob(ridgePoly(hills(180, 20, 7)), 0.5);
    far.apply(QColor(150, 160, 200), QColor(170, 185, 200), 1.5, 0.6);
    // River: a winding band widening towards us.
    auto centre = [](double y) { return 250 + 70 * std::sin((y - 200) / 45.0) * (y - 190) / 180.0; };
    // Grows steadily from 4 at the far end, y = 205, to 148 at y = 397, below the sheet. The bends
    // of the centre line widen with y in a similar way.
    auto width = [](double y) { return 4 + (y - 205) * 0.75; };
    QPolygonF riverPoly;
    // Down the left bank and back up the right one, giving one closed outline. The range of 192 is
    // exactly 16 steps of 12, so both banks are sampled at the same heights.
    for (double y = 205; y <= H + 20; y += 12)
        riverPoly << QPointF(centre(y) - width(y) / 2, y);
    for (double y = H + 20; y >= 205; y -= 12)
        riverPoly << QPointF(centre(y) + width(y) / 2, y);
    Layer valley(wc);
    valley.blob(ridgePoly(hills(205, 8, 8)), 0.65);
    // Same method as at the mill: the river bed is taken out of the valley wash, so the blue lands
    // on paper without green.
    valley.cut(riverPoly);
    valley.apply(QColor(180, 210, 110), QColor(100, 160, 70), 1.4, 0.5, true);
    Layer water(wc);
    water.blob(riverPoly, 0.75, 0.03, 2, 14);
    water.apply(QColor(130, 190, 220), QColor(60, 130, 190), 1.2, 0.8);
    Layer glints(wc);
    for (int i = 0; i < 30; ++i) {
        const double y = rng.range(215, H);
        const double w = width(y);
        const double x = centre(y) + rng.range(-0.3, 0.3) * w;
        glints.stroke({QPointF(x, y), QPointF(x + w * 0.25, y)}, 1 + (y - 200) / 80, 0.8, 1);
    }
    glints.apply(QColor(255, 255, 250), QColor(), 0.5, 0, false, true);
    // Trees alternate between the banks. They start small in the distance and are painted from far
    // to near, and the distance from the bank grows with the river's width.
    for (int i = 0; i < 7; ++i) {
        const double y = 215 + i * 22;
        const double side = i % 2 ? 1 : -1;
        const double x = centre(y) + side * (width(y) / 2 + 20 + i * 6);
        tree(wc, x, y, 25 + i * 9, QColor(100, 160, 80), QColor(50, 110, 80));
    }
    return wc.finish(8);
}

QImage beach()
{
    Watercolour wc(1009);
    skyWash(wc, QColor(120, 185, 230), QColor(250, 235, 205), 175, {{{120, 70}, 110}, {{300, 40}, 90}});
    Rng &rng = wc.rng();
    Layer sun(wc);
    sun.oval(QPointF(420, 70), 26, 26, 0.8, 12);
    sun.apply(QColor(250, 210, 80), QColor(), 1.8, 0.5);
    Layer sea(wc);
    sea.blob(QPolygonF({QPointF(-30, 172), QPointF(W + 30, 172), QPointF(W + 30, 230), QPointF(300, 240),
                        QPointF(100, 250), QPointF(-30, 256)}),
             0.75, 0.02, 3, 14);
    sea.apply(QColor(60, 160, 200), QColor(100, 190, 200), 1.2, 0.5);
    Layer surf(wc);
    for (int i = 0; i < 4; ++i) {
        const double y = 195 + i * 14;
        surf.stroke({QPointF(-20, y + 14), QPointF(150, y + 8), QPointF(320, y + 2), QPointF(W + 20, y - 8)}, 1.6 + i * 0.5, 0.8, 2);
    }
    surf.apply(QColor(255, 255, 250), QColor(), 0.6, 0, false, true);
    Layer sand(wc);
    sand.blob(QPolygonF({QPointF(-30, 258), QPointF(100, 252), QPointF(300, 243), QPointF(W + 30, 233),
                         QPointF(W + 30, H + 30), QPointF(-30, H + 30)}),
              0.7, 0.03, 3, 14);
    sand.apply(QColor(245, 220, 160), QColor(230, 195, 140), 1.4, 0.5);
    Layer wet(wc);
    // The stroke runs along the joint between sea and sand, sloping with it, and so hides the seam
    // where the two wobbly edges meet.
    wet.stroke({QPointF(-20, 262), QPointF(150, 255), QPointF(300, 248), QPointF(W + 20, 238)}, 6, 0.35, 3);
    wet.apply(QColor(200, 180, 150), QColor(), 1.5, 0.3);
    // Dunes with marram grass on the right.
    Layer dunes(wc);
    dunes.blob(QPolygonF({QPointF(300, H + 20), QPointF(360, 280), QPointF(420, 250), QPointF(470, 240),
                          QPointF(W + 30, 245), QPointF(W + 30, H + 20)}),
               0.6, 0.05, 4, 14);
    dunes.apply(QColor(240, 210, 150), QColor(220, 180, 120), 1.4, 0.7);
    Layer marram(wc);
    for (int i = 0; i < 80; ++i) {
        const double x = rng.range(360, W + 5);
        // The feet follow the dune's slope, which rises slowly to the right, and are spread over a
        // band 40 units deep.
        const double y = 260 + (x - 360) * -0.1 + rng.range(0, 40);
        marram.stroke({QPointF(x, y), QPointF(x + rng.range(-6, 8), y - rng.range(14, 28))}, 1.1, 0.8, 1);
    }
    marram.apply(QColor(130, 160, 80), QColor(), 0.5, 0.3);
    // Beach umbrella with red and white panels, and its shadow.
    const QPointF top(170, 262);
    // Comes before pole and panels, so that these stand on top of their shadow.
    Layer shadow(wc);
    shadow.oval(QPointF(190, 322), 46, 9, 0.4, 8);
    shadow.apply(QColor(190, 160, 140));
    Layer pole(wc);
    pole.stroke({top, QPointF(176, 325)}, 2.0, 0.9, 2);
    pole.apply(QColor(120, 90, 70), QColor(), 0.5, 0.2);
    for (int k = 0; k < 5; ++k) {
        // Five panels of 36 degrees each, running from the left round to the right.
        const double a0 = M_PI + k * M_PI / 5, a1 = a0 + M_PI / 5;
        Layer panel(wc);
        panel.blob(QPolygonF({top, top + QPointF(std::cos(a0) * 55, std::sin(a0) * 26 + 14),
                              top + QPointF(std::cos((a0 + a1) / 2) * 55, std::sin((a0 + a1) / 2) * 26 + 18),
                              top + QPointF(std::cos(a1) * 55, std::sin(a1) * 26 + 14)}),
                   0.9, 0.02, 0.6, 8);
        // The white panels are opaque, otherwise sea and sand would show through them; the red
        // ones are dark enough as a glaze. Even numbers are red, so both outer panels are red.
        panel.apply(k % 2 ? QColor(255, 252, 245) : QColor(225, 60, 60), QColor(), 0.6, 0.4, false, k % 2 == 1);
    }
    Layer shells(wc);
    for (int i = 0; i < 14; ++i)
        shells.dot(QPointF(rng.range(20, 330), rng.range(290, H - 10)), rng.range(1.2, 2.6), 0.85);
    shells.apply(QColor(240, 170, 150), QColor(), 0.5, 0.4);
    Layer gulls(wc);
    bird(gulls, QPointF(260, 110), 7);
    bird(gulls, QPointF(285, 125), 5);
    gulls.apply(QColor(90, 90, 110), QColor(), 0.4, 0);
    return wc.finish(9);
}

// Draws a branch and then its side branches by calling itself with a lower depth. The angle is
// measured from straight up, in radians, positive to the right. All strokes go into the caller's
// layer, so the crossings merge into one wash instead of darkening as separate glazes.
void bareTree(Layer &l, QPointF base, double size, double angle, int depth, Rng &rng)
{
    const QPointF dir(std::sin(angle), -std::cos(angle));
    const QPointF end = base + dir * size;
    l.stroke({base, (base + end) / 2 + QPointF(rng.range(-1, 1), 0), end}, std::max(0.7, size * 0.09), 0.85, 1);
    // At depth 0 a branch is drawn without offshoots. This ends the recursion, also for a negative
    // depth.
    if (depth <= 0)
        return;
    // Two thick branches low in the tree and three twigs further out. A tree of depth 4 takes 1 +
    // 2 + 4 + 12 + 36 = 55 strokes, so one level more adds a great deal of drawing.
    const int n = depth > 2 ? 2 : 3;
    for (int i = 0; i < n; ++i)
        bareTree(l, base + dir * size * rng.range(0.55, 1.0), size * rng.range(0.55, 0.72),
                 angle + rng.range(-0.7, 0.7), depth - 1, rng);
}

QImage autumnTrees()
{
    Watercolour wc(1010);
    skyWash(wc, QColor(170, 190, 215), QColor(250, 230, 200), 220, {{{300, 70}, 160}});
    Rng &rng = wc.rng();
    Layer far(wc);
    far.blob(ridgePoly(hills(215, 14, 9)), 0.5);
    far.apply(QColor(200, 160, 160), QColor(190, 170, 150), 1.5, 0.6);
    Layer ground(wc);
    ground.blob(ridgePoly(hills(240, 8, 10)), 0.65);
    ground.apply(QColor(210, 180, 100), QColor(170, 130, 70), 1.4, 0.5, true);
    Layer path(wc);
    path.blob(QPolygonF({QPointF(200, H + 20), QPointF(250, 280), QPointF(262, 244), QPointF(270, 244),
                         QPointF(300, 290), QPointF(340, H + 20)}),
              0.6, 0.04, 3, 12);
    path.apply(QColor(235, 210, 170), QColor(), 1.3, 0.5, false, true);
    const QColor crowns[][2] = {{QColor(235, 140, 40), QColor(200, 70, 40)},
                                {QColor(245, 200, 60), QColor(230, 130, 40)},
                                {QColor(210, 70, 50), QColor(160, 40, 50)},
                                {QColor(240, 170, 50), QColor(180, 110, 50)}};
    // Position, ground line and size of the six trees; the three arrays share one index and must
    // stay equally long. The last two entries are the small trees in the distance.
    const double xs[] = {60, 150, 390, 470, 230, 320};
    const double gs[] = {330, 290, 300, 340, 245, 250};
    const double ss[] = {190, 130, 150, 200, 60, 55};
    // Runs backwards so that the two distant trees are painted first and the large ones come over
    // them. Colours repeat after four trees.
    for (int i = 5; i >= 0; --i) {
        const QColor *c = crowns[i % 4];
        tree(wc, xs[i], gs[i], ss[i], c[0], c[1], QColor(110, 80, 60));
    }
    // Leaves on the ground and in the air.
    dots(wc, 250, H, 160, 0.8, 3.5, QColor(220, 110, 40), 0.8);
    dots(wc, 250, H, 100, 0.8, 3.0, QColor(200, 60, 40), 0.8);
    Layer falling(wc);
    for (int i = 0; i < 30; ++i)
        falling.oval(QPointF(rng.range(0, W), rng.range(60, 260)), rng.range(1.5, 3), rng.range(1, 2), 0.8, 3);
    falling.apply(QColor(230, 130, 40), QColor(), 0.5, 0.4);
    return wc.finish(10);
}

QImage winter()
{
    Watercolour wc(1011);
    skyWash(wc, QColor(150, 170, 205), QColor(235, 225, 230), 210, {{{140, 80}, 170}, {{400, 60}, 130}}, 0.6);
    Rng &rng = wc.rng();
    Layer forest(wc);
    for (int i = 0; i < 30; ++i) {
        const double x = i * 18 + rng.range(-5, 5);
        forest.blob(pineShape(x, 212, rng.range(30, 55), rng.range(14, 20), rng), 0.45, 0.08, 1.5, 6);
    }
    forest.apply(QColor(130, 150, 170), QColor(), 1.4, 0.6);
    // Snow fields are left paper white; only their shadows are painted.
    for (int k = 0; k < 3; ++k) {
        // Each fold of snow lies 45 units lower than the one before and swings more widely, which
        // makes it look nearer.
        const auto ridge = hills(215 + k * 45, 10 + k * 6, 11 + k);
        Layer shadow(wc);
        QPolygonF band;
        for (double x = -30; x <= W + 30; x += 24)
            band << QPointF(x, ridge(x));
        // Returns along the ridge, lowered by a varying amount. For the first fold that is 14 plus
        // or minus 8, so the band stays at least 6 units thick and its two edges do not cross.
        for (double x = W + 30; x >= -30; x -= 24)
            band << QPointF(x, ridge(x) + 14 + k * 6 + 8 * std::sin(x / 40.0 + k));
        shadow.blob(band, 0.4, 0.06, 3, 12);
        shadow.apply(QColor(180, 200, 235), QColor(), 2.2, 0.4);
    }
    // Little red house with a snowy roof and smoke.
    const QPointF h(330, 262);
    Layer wall(wc);
    wall.blob(QPolygonF({h + QPointF(-30, 0), h + QPointF(30, 0), h + QPointF(30, -30), h + QPointF(-30, -30)}), 0.85, 0.02, 0.6, 10);
    wall.apply(QColor(200, 70, 60), QColor(), 0.7, 0.6);
    Layer door(wc);
    door.blob(QPolygonF({h + QPointF(-4, 0), h + QPointF(6, 0), h + QPointF(6, -16), h + QPointF(-4, -16)}), 0.8, 0.02, 0.4, 6);
    door.apply(QColor(110, 60, 50));
    Layer roofEdge(wc);
    roofEdge.stroke({h + QPointF(-38, -28), h + QPointF(38, -28)}, 3, 0.8, 2);
    roofEdge.stroke({h + QPointF(-38, -28), h + QPointF(-20, -54), h + QPointF(20, -54), h + QPointF(38, -28)}, 1.4, 0.6, 1);
    roofEdge.apply(QColor(120, 90, 100), QColor(), 0.5, 0.3);
    Layer roofShade(wc);
    roofShade.blob(QPolygonF({h + QPointF(-36, -30), h + QPointF(36, -30), h + QPointF(20, -53), h + QPointF(-20, -53)}), 0.35, 0.02, 0.6, 8);
    roofShade.apply(QColor(170, 185, 225), QColor(), 1.2, 0.5);
    Layer chimney(wc);
    chimney.blob(QPolygonF({h + QPointF(12, -46), h + QPointF(20, -46), h + QPointF(20, -64), h + QPointF(12, -64)}), 0.85, 0.02, 0.5, 6);
    chimney.apply(QColor(160, 70, 60));
    Layer windows(wc);
    // The step of 5 gives this small pane eight points. The default of 40 would leave just the
    // four corners.
    windows.blob(rectPoly(QRectF(h.x() - 22, h.y() - 21, 10, 9), 5), 0.9, 0.02, 0.3, 6);
    windows.blob(rectPoly(QRectF(h.x() + 12, h.y() - 21, 10, 9), 5), 0.9, 0.02, 0.3, 6);
    windows.apply(QColor(250, 200, 90), QColor(), 0.5, 0.3);
    Layer smoke(wc);
    smoke.stroke({h + QPointF(16, -68), h + QPointF(24, -86), h + QPointF(14, -104), h + QPointF(28, -126)}, 8, 0.45, 4);
    smoke.apply(QColor(170, 170, 195), QColor(), 2.5, 0.2);
    Layer trees(wc);
    // The three trees share one layer and so one pigment. The third has a depth of 3 and a smaller
    // size, as it stands further away.
    bareTree(trees, QPointF(110, 320), 70, -0.05, 4, rng);
    bareTree(trees, QPointF(440, 300), 55, 0.05, 4, rng);
    bareTree(trees, QPointF(210, 262), 30, 0.0, 3, rng);
    trees.apply(QColor(90, 80, 90), QColor(), 0.5, 0.3);
    Layer treeShadows(wc);
    treeShadows.oval(QPointF(140, 322), 40, 5, 0.35, 6);
    treeShadows.oval(QPointF(465, 302), 32, 4, 0.35, 6);
    treeShadows.apply(QColor(170, 190, 230));
    // Falling snow over the whole sheet, opaque and last: a glaze applied after it would tint the
    // flakes.
    dots(wc, 0, H, 140, 0.8, 2.0, QColor(255, 255, 255), 0.95, -5, W + 5, true);
    return wc.finish(11);
}

QImage orchard()
{
    Watercolour wc(1012);
    skyWash(wc, QColor(130, 180, 225), QColor(245, 240, 215), 200, {{{140, 60}, 140}, {{400, 90}, 120}});
    Layer far(wc);
    far.blob(ridgePoly(hills(196, 12, 14)), 0.45);
    far.apply(QColor(150, 175, 200), QColor(160, 185, 170), 1.4, 0.6);
    Layer grass(wc);
    grass.blob(ridgePoly(hills(210, 4, 15)), 0.65);
    grass.apply(QColor(180, 215, 100), QColor(100, 165, 70), 1.4, 0.5);
    Rng &rng = wc.rng();
    // Rows of apple trees going back towards the horizon.
    for (int row = 3; row >= 0; --row) {
        // Row 0 lies at y = 215 with trees of size 28, row 3 at y = 383 with trees of size 136.
        // The square term makes the steps grow towards the viewer.
        const double y = 215 + row * row * 12 + row * 20;
        const double size = 28 + row * row * 8 + row * 12;
        const double spacing = size * 1.25;
        Layer shadows(wc);
        // The start and step must equal those of the tree loop below, so that each shadow falls
        // under its own trunk. Odd rows are shifted by half a spacing, as in a staggered planting.
        for (double x = -spacing * 0.3 + (row % 2) * spacing * 0.5; x < W + spacing; x += spacing)
            shadows.oval(QPointF(x + size * 0.1, y + 1), size * 0.35, size * 0.06, 0.4, 6);
        shadows.apply(QColor(90, 140, 70));
        for (double x = -spacing * 0.3 + (row % 2) * spacing * 0.5; x < W + spacing; x += spacing) {
            tree(wc, x, y, size, QColor(120, 180, 70), QColor(60, 130, 70));
            Layer apples(wc);
            // The apples are scattered around 0.82 of size above the ground, where tree puts the
            // crown's centre; a change there has to be made here too. They are opaque so that red
            // and yellow stay bright on green.
            for (int k = 0; k < 6 + row * 2; ++k)
                apples.dot(QPointF(x + rng.range(-0.32, 0.32) * size, y - size * 0.82 + rng.range(-0.25, 0.28) * size),
                           std::max(0.9, size * 0.035), 0.95);
            apples.apply(row % 2 ? QColor(220, 50, 40) : QColor(240, 180, 40), QColor(), 0.4, 0.3, false, true);
        }
    }
    grassStrokes(wc, 300, H, 200, QColor(80, 140, 60), 0.4);
    Layer basket(wc);
    basket.blob(QPolygonF({QPointF(380, 362), QPointF(420, 362), QPointF(426, 342), QPointF(374, 342)}), 0.9, 0.02, 0.6, 8);
    basket.apply(QColor(180, 130, 70), QColor(), 0.6, 0.6);
    Layer basketApples(wc);
    for (int k = 0; k < 6; ++k)
        basketApples.dot(QPointF(382 + k * 7, 340 - (k % 2) * 3), 4, 0.95);
    basketApples.apply(QColor(220, 50, 40), QColor(), 0.5, 0.4, false, true);
    return wc.finish(12);
}

// Paints one sheep around its body centre c, with s as the scale for all parts. Each part is
// applied before the next begins, from the shadow up to the head.
void sheep(Watercolour &wc, QPointF c, double s, bool facingLeft)
{
    Rng &rng = wc.rng();
    const double dir = facingLeft ? -1 : 1;
    Layer shadow(wc);
    shadow.oval(c + QPointF(0, s * 0.55), s * 0.75, s * 0.12, 0.45, 6);
    shadow.apply(QColor(80, 130, 60));
    Layer legs(wc);
    // The legs start at 0.15 of s, inside the body, so the opaque wool painted next hides their
    // upper ends. The feet reach 0.55, the centre line of the shadow.
    for (double lx : {-0.4, -0.2, 0.25, 0.45})
        legs.stroke({c + QPointF(lx * s, s * 0.15), c + QPointF(lx * s, s * 0.55)}, std::max(1.2, s * 0.1), 0.9, 1);
    legs.apply(QColor(60, 50, 60), QColor(), 0.4, 0.2);
    Layer wool(wc);
    wool.oval(c, s * 0.62, s * 0.36, 0.95, 8);
    for (int i = 0; i < 7; ++i)
        wool.oval(c + QPointF(rng.range(-0.45, 0.45) * s, rng.range(-0.3, 0.15) * s), s * 0.2, s * 0.17, 0.95, 5);
    // Opaque to cover the grass, and without a rim so that the white fleece gets no dark outline.
    // The soft shadow on the belly is then glazed over it.
    wool.apply(QColor(253, 252, 246), QColor(), 0.6, 0, false, true);
    Layer woolShade(wc);
    woolShade.oval(c + QPointF(0, s * 0.18), s * 0.5, s * 0.14, 0.35, 6);
    woolShade.apply(QColor(200, 200, 215), QColor(), 1.2, 0.3);
    Layer head(wc);
    head.oval(c + QPointF(dir * s * 0.62, -s * 0.12), s * 0.16, s * 0.22, 0.95, 6);
    head.oval(c + QPointF(dir * s * 0.52, -s * 0.28), s * 0.12, s * 0.05, 0.9, 4);
    head.apply(QColor(60, 50, 60), QColor(), 0.4, 0.2);
}

QImage meadowWithSheep()
{
    Watercolour wc(1013);
    skyWash(wc, QColor(110, 170, 225), QColor(240, 240, 220), 200, {{{100, 70}, 150}, {{330, 50}, 130}, {{460, 120}, 90}});
    Rng &rng = wc.rng();
    Layer hedge(wc);
    for (int i = 0; i < 24; ++i)
        hedge.oval(QPointF(i * 23 + rng.range(-4, 4), 200 + rng.range(-4, 4)), rng.range(12, 20), rng.range(9, 15), 0.55, 8);
    hedge.apply(QColor(90, 140, 100), QColor(120, 160, 90), 1.3, 0.6, true);
    tree(wc, 80, 205, 80, QColor(100, 160, 80), QColor(50, 110, 80));
    tree(wc, 420, 205, 95, QColor(110, 170, 80), QColor(50, 120, 70));
    Layer meadow(wc);
    meadow.blob(ridgePoly(hills(208, 3, 16)), 0.68);
    meadow.apply(QColor(170, 215, 100), QColor(90, 160, 60), 1.4, 0.5, false);
    Layer fence(wc);
    // The posts sink 2.5 units for every 45 to the right, nearly the slope of the two rails drawn
    // below, so the rails keep crossing the posts between foot and top.
    for (int i = 0; i < 12; ++i) {
        const double x = 20 + i * 45;
        fence.stroke({QPointF(x, 262 + i * 2.5), QPointF(x + 1, 238 + i * 2.5)}, 3, 0.85, 2);
    }
    fence.stroke({QPointF(10, 245), QPointF(W + 10, 272)}, 2, 0.8, 2);
    fence.stroke({QPointF(10, 254), QPointF(W + 10, 281)}, 2, 0.8, 2);
    fence.apply(QColor(150, 110, 80), QColor(), 0.5, 0.4);
    sheep(wc, QPointF(150, 230), 22, false);
    sheep(wc, QPointF(330, 225), 18, true);
    // The lower a sheep stands, the larger it is: 18 at y = 225 up to 52 at y = 330. The grass
    // that follows is glazed over them and hides the feet a little.
    sheep(wc, QPointF(110, 315), 44, true);
    sheep(wc, QPointF(300, 330), 52, false);
    sheep(wc, QPointF(440, 300), 36, true);
    grassStrokes(wc, 270, H, 320, QColor(80, 140, 60), 0.45);
    dots(wc, 280, H, 60, 1.0, 2.8, QColor(255, 255, 250), 0.95, -5, W + 5, true);
    dots(wc, 280, H, 40, 1.0, 2.5, QColor(250, 215, 60), 0.9);
    return wc.finish(13);
}

} // namespace

// Paints the picture from scratch at each call, with fixed seeds. The default branch is the
// thirteenth picture, so index 12 ends there, as does any number out of range. Adding a painting
// means a case here and a higher kWatercolourCount.
QImage watercolourPicture(int index)
{
    switch (index) {
    case 0: return rollingHills();
    case 1: return seaView();
    case 2: return flowerField();
    case 3: return forest();
    case 4: return mountains();
    case 5: return windmill();
    case 6: return tulipField();
    case 7: return river();
    case 8: return beach();
    case 9: return autumnTrees();
    case 10: return winter();
    case 11: return orchard();
    default: return meadowWithSheep();
    }
}

} // namespace gb
