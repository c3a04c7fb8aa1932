// Seven fairy-tale castle scenes for the start screen.  Every scene is built
// from the same small kit (sky, hills, trees, one castle made of parts) so
// that the castles share a family look while the moods differ.

#include "paint.h"
#include "pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace gb {
namespace {

// The size of a scene in painter units, not in pixels: layers are made with newLayer(W, H,
// kSchaal), and lake() multiplies by kSchaal where it addresses pixels. The scenes place their
// hills, castles and trees with literal numbers meant for 801 by 561, so changing these two
// constants crops or extends a picture but does not rescale it.
constexpr int W = 801;
constexpr int H = 561;

// The colours and lighting of one castle, set by a scene and handed to renderCastle. The alt roof
// pair is used by parts whose altRoof is set, and a flag number is taken modulo 3, so the three
// flag colours serve any number from 0 up.
struct Look {
    QColor stoneLight, stoneDark;
    QColor roofLight, roofDark;
    QColor altRoofLight, altRoofDark;
    QColor flags[3];
    QColor door;
    // Besides colouring the glass, this makes window() record each window's shape. While it is
    // false the list stays empty and drawLights has nothing to draw.
    bool lit = false;     // windows glow from inside
    bool snow = false;
    double light = 1.0;   // +1: sun from the left, -1: from the right
};

// One piece of a castle in the castle's own coordinates, with y running downwards. x is the middle
// of the piece and ground its foot, so it spans x - w/2 to x + w/2 and ground - h to ground. A
// more negative ground puts the foot higher in the picture, which reads as further back.
struct Part {
    enum Kind { Tower, Block, Wall, Gate } kind;
    double x, ground, w, h;
    int roof = 0;        // tower: 0 cone, 1 battlements; block: 0 battlements, 1 gable
    double roofH = 0;
    int windows = 0;
    // -1 means no flag. Only drawTower reads this field, so a flag number on a block, wall or gate
    // has no effect.
    int flag = -1;
    bool altRoof = false;
    bool corbel = false; // turret hanging from a wall top
};

// The roof kind follows from roofH: above 0 it is a cone, otherwise battlements. So tower(-160, 4,
// 56, 130, 0, 1, 1) in tallLeftCastle gets roof 1 and a crown with merlons, while the same call
// with 84 for the height would get a cone.
Part tower(double x, double ground, double w, double h, double roofH, int windows, int flag,
           bool alt = false)
{
    Part p{Part::Tower, x, ground, w, h};
    p.roofH = roofH;
    p.windows = windows;
    p.flag = flag;
    p.altRoof = alt;
    p.roof = roofH > 0 ? 0 : 1;
    return p;
}

// A small tower whose ground is the underside of its body and not a foot on the earth; the bracket
// that drawTower adds hangs another 0.75 of the width below it. With a width of 22 and a ground of
// -158 the tip of the bracket comes at -141.5. It has no windows, and at the widths of 20 and 22
// used in the layouts no arrow slit either.
Part turret(double x, double ground, double w, double h, double roofH, int flag, bool alt = false)
{
    Part p = tower(x, ground, w, h, roofH, 0, flag, alt);
    p.corbel = true;
    return p;
}

// Unlike tower(), this takes the roof kind as given: 0 for battlements, 1 for a gable, and any
// other number leaves the top bare. roofH counts only for a gable, hence the 0 in the calls with
// battlements.
Part block(double x, double ground, double w, double h, int roof, double roofH, int windows,
           bool alt = false)
{
    Part p{Part::Block, x, ground, w, h};
    p.roof = roof;
    p.roofH = roofH;
    p.windows = windows;
    p.altRoof = alt;
    return p;
}

// drawWall puts battlements on a wall without looking at the roof fields, so these keep their
// defaults.
Part wall(double x, double ground, double w, double h)
{
    return Part{Part::Wall, x, ground, w, h};
}

// w and h measure the door opening; the stone arch around it adds 7 at both sides and on top. A
// gate has to come after its wall in the list, or the wall would be painted over it.
Part gate(double x, double ground, double w, double h)
{
    return Part{Part::Gate, x, ground, w, h};
}

// A window as it lies in the finished scene: the castle's translation and scale are already worked
// into both members. It can therefore be drawn again later with a painter that has no transform of
// its own.
struct LitWindow {
    QPainterPath path;   // device coordinates
    QRectF rect;
};

// Paints a list of parts through a painter it borrows, which must outlive it and must already
// carry the castle's position and scale. One random generator serves the whole castle, so adding,
// removing or moving a part in the list also changes the stones of the parts after it. Pen and
// brush are left as the last part set them.
class CastlePainter {
public:
    CastlePainter(QPainter &p, const Look &look, uint64_t seed) : p_(p), look_(look), rng_(seed) {}

    // Parts are painted in the order of the list and not sorted by ground, so the layouts
    // themselves must run from back to front.
    void draw(const std::vector<Part> &parts)
    {
        for (const Part &part : parts) {
            switch (part.kind) {
            case Part::Tower: drawTower(part); break;
            case Part::Block: drawBlock(part); break;
            case Part::Wall: drawWall(part); break;
            case Part::Gate: drawGate(part); break;
            }
        }
    }

    // Filled while draw() runs and empty before it. The reference points into this object, so a
    // caller that needs the windows longer has to copy them, as renderCastle does.
    const std::vector<LitWindow> &litWindows() const { return lit_; }

private:
    QColor outline() const { return shade(look_.stoneDark, 0.55); }

    QPen outlinePen(double width = 1.6) const
    {
        QPen pen(outline(), width);
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(Qt::RoundCap);
        return pen;
    }

    // Shades a round body with a horizontal gradient in absolute x; of the rectangle only the left
    // and right edges count. With the light from the left the brightest stop lies at 28% of the
    // width: for a tower from -33 to 33 that is x = -14.5. Light from the right puts it at 72% and
    // the darkest stop at the left edge.
    QLinearGradient cylinder(const QRectF &r, const QColor &light, const QColor &dark) const
    {
        QLinearGradient g(r.left(), 0, r.right(), 0);
        const QColor mid = mix(light, dark, 0.45);
        if (look_.light >= 0) {
            g.setColorAt(0.0, mid);
            g.setColorAt(0.28, light);
            g.setColorAt(0.62, mix(light, dark, 0.35));
            g.setColorAt(1.0, dark);
        } else {
            g.setColorAt(0.0, dark);
            g.setColorAt(0.38, mix(light, dark, 0.35));
            g.setColorAt(0.72, light);
            g.setColorAt(1.0, mid);
        }
        return g;
    }

    // Scatters separate stones over a wall that has its base colour already. The clip is
    // intersected with the one in force, so stones that start left of the wall or run past its
    // right edge are cut off, and save and restore keep the clip from reaching later parts.
    void stones(const QPainterPath &clip, const QRectF &r)
    {
        p_.save();
        p_.setClipPath(clip, Qt::IntersectClip);
        const double bh = 9.0;
        int row = 0;
        // Courses are 9 high and start 3 below the top. A wall 92 high gets courses at 3, 12 and
        // so on up to 84, ten in all, the last one cut off by the clip.
        for (double y = r.top() + 3; y < r.bottom(); y += bh, ++row) {
            // Odd courses start 9 further left and every course up to another 6, so that the
            // joints do not line up. The start never lies right of the wall's left edge, which
            // would leave a strip without stones.
            double x = r.left() - (row % 2 ? 9 : 0) - rng_.range(0, 6);
            while (x < r.right()) {
                const double sw = rng_.range(13, 22);
                // A little under half of the places stay empty and show the gradient beneath. The
                // width sw is still drawn and added to x for those places, so the gap is as wide
                // as a stone.
                if (rng_.chance(0.55)) {
                    const bool light = rng_.chance(0.5);
                    p_.setPen(QPen(alpha(shade(look_.stoneDark, 0.7), 0.22), 0.9));
                    p_.setBrush(alpha(light ? shade(look_.stoneLight, 1.15) : look_.stoneDark,
                                      rng_.range(0.10, 0.24)));
                    // One unit is taken off on each side, which leaves a joint of two between
                    // neighbours. The narrowest stone is 13 wide and so still paints 11.
                    p_.drawRoundedRect(QRectF(x + 1, y + 1, sw - 2, bh - 2), 2.5, 2.5);
                }
                x += sw;
            }
        }
        p_.restore();
    }

    // The shared base of towers, blocks and walls, built up in a fixed order: colour, stones,
    // shadow, outline. The outline has to come last, since the stones and the shadow run right up
    // to the edge and would paint over it.
    void body(const QRectF &r, bool round)
    {
        QPainterPath path;
        path.addRect(r);
        if (round) {
            p_.setBrush(cylinder(r, look_.stoneLight, look_.stoneDark));
        } else {
            QLinearGradient g(0, r.top(), 0, r.bottom());
            g.setColorAt(0, shade(look_.stoneLight, 1.02));
            g.setColorAt(1, mix(look_.stoneLight, look_.stoneDark, 0.45));
            p_.setBrush(g);
        }
        p_.setPen(Qt::NoPen);
        p_.drawPath(path);
        stones(path, r);
        // Soft shadow under the top edge gives the walls some depth.
        QLinearGradient sh(0, r.top(), 0, r.top() + 10);
        // The shadow fades out over 10 units from the top. The filled rectangle is cut to the
        // height of the body, so a body lower than 10 does not cast shadow below its foot.
        sh.setColorAt(0, alpha(look_.stoneDark, 0.45));
        sh.setColorAt(1, alpha(look_.stoneDark, 0.0));
        p_.fillRect(QRectF(r.left(), r.top(), r.width(), std::min(10.0, r.height())), sh);
        // Without this the path would be filled once more with the wall's gradient and hide the
        // stones.
        p_.setBrush(Qt::NoBrush);
        p_.setPen(outlinePen());
        p_.drawPath(path);
    }

    // Sets a row of merlons between x0 and x1, standing on the line top. The first starts exactly
    // at x0 and the last ends exactly at x1, whatever the width; the gaps stretch to make that
    // fit.
    void merlons(double x0, double x1, double top, double mw, double mh, bool round)
    {
        const double gap = mw * 0.75;
        // As many merlons as fit with gaps of three quarters of their width. For a wall of 320
        // with merlons of 10 the gap is 7.5 and 327.5 / 17.5 gives 18. The step then becomes 310 /
        // 17 = 18.2, a little more than the 17.5 aimed at. The minimum of 2 keeps n - 1 in the
        // next line from becoming zero.
        const int n = std::max(2, int(std::floor((x1 - x0 + gap) / (mw + gap))));
        const double step = (x1 - x0 - mw) / (n - 1);
        for (int i = 0; i < n; ++i) {
            // The extra half unit in height lets each merlon overlap the wall, so that no thin
            // line of background shows between them.
            const QRectF m(x0 + i * step, top - mh, mw, mh + 0.5);
            QLinearGradient g(0, m.top(), 0, m.bottom());
            const double t = double(i) / std::max(1, n - 1);
            // On a round tower the merlons darken with their distance from the lit side, from a
            // mix of 0.15 to one of 0.70, so that the crown follows the shading that cylinder()
            // gives the body. On flat walls they keep one colour.
            const double side = look_.light >= 0 ? t : 1 - t;
            const QColor base = round ? mix(look_.stoneLight, look_.stoneDark, 0.15 + 0.55 * side)
                                      : look_.stoneLight;
            g.setColorAt(0, shade(base, 1.06));
            g.setColorAt(1, mix(base, look_.stoneDark, 0.3));
            p_.setBrush(g);
            p_.setPen(outlinePen());
            p_.drawRect(m);
            if (look_.snow) {
                p_.setPen(Qt::NoPen);
                p_.setBrush(QColor(252, 253, 255));
                QPainterPath cap;
                cap.moveTo(m.left() - 1, m.top() + 2);
                // Both edges of the snow are curves through control points, and a curve reaches
                // only halfway to its control point. The snow therefore rises 1.25 above the
                // merlon and hangs 2.75 over its front, not 4.5 and 3.5.
                cap.quadTo(m.center().x(), m.top() - 4.5, m.right() + 1, m.top() + 2);
                cap.quadTo(m.center().x(), m.top() + 3.5, m.left() - 1, m.top() + 2);
                p_.drawPath(cap);
            }
        }
    }

    // Draws a pole upwards from (x, y) with a knob and a waving cloth. The index must be 0 or
    // more, because a negative one would stay negative after the modulo and fall outside the three
    // colours; both callers test for that first.
    void flag(double x, double y, double size, int index)
    {
        const double pole = size * 1.25;
        p_.setPen(QPen(QColor(70, 60, 60), 1.8, Qt::SolidLine, Qt::RoundCap));
        p_.drawLine(QPointF(x, y), QPointF(x, y - pole));
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor(250, 210, 70));
        p_.drawEllipse(QPointF(x, y - pole - 1.5), 2.4, 2.4);
        // The cloth is 0.95 to 1.15 times size long. With the light from the right the length is
        // negative, which turns the whole cloth, gradient included, to the left of the pole.
        const double fw = size * (0.95 + rng_.range(0, 0.2)) * (look_.light >= 0 ? 1 : -1);
        const double fh = size * 0.5;
        const double top = y - pole + 2;
        QPainterPath f;
        f.moveTo(x, top);
        f.cubicTo(x + fw * 0.35, top - fh * 0.35, x + fw * 0.6, top + fh * 0.25, x + fw, top + fh * 0.3);
        f.cubicTo(x + fw * 0.6, top + fh * 0.75, x + fw * 0.35, top + fh * 0.6, x, top + fh);
        f.closeSubpath();
        const QColor c = look_.flags[index % 3];
        QLinearGradient g(x, top, x + fw, top + fh);
        g.setColorAt(0, shade(c, 1.15));
        g.setColorAt(0.5, c);
        g.setColorAt(1, shade(c, 0.8));
        p_.setBrush(g);
        p_.setPen(QPen(shade(c, 0.55), 1.1));
        p_.drawPath(f);
    }

    // Draws a pointed roof whose eaves run from cx - half to cx + half at height base, with the
    // tip height above that. The layers go from flat colour through tiles, gloss and snow to the
    // outline, and the flag comes after all of them.
    void coneRoof(double cx, double base, double half, double height, bool alt, int flagIndex)
    {
        const QColor light = alt ? look_.altRoofLight : look_.roofLight;
        const QColor dark = alt ? look_.altRoofDark : look_.roofDark;
        const double apex = base - height;
        const double brim = half * 0.16;
        QPainterPath roof;
        roof.moveTo(cx - half, base);
        // The control points lie well inside the straight line from eaves to tip, which gives the
        // hollow, witch's-hat slope.
        roof.quadTo(cx - half * 0.32, base - height * 0.42, cx, apex);
        roof.quadTo(cx + half * 0.32, base - height * 0.42, cx + half, base);
        // The lower edge bulges down by brim, half of what the control point says. For a tower 66
        // wide half is 42.24 and brim 6.76, so the roof reaches 6.76 below base in the middle, and
        // the tiles and the gloss have to go on past base to cover that.
        roof.quadTo(cx, base + brim * 2, cx - half, base);
        roof.closeSubpath();
        p_.setPen(Qt::NoPen);
        p_.setBrush(cylinder(QRectF(cx - half, apex, 2 * half, height), shade(light, 1.08), dark));
        p_.drawPath(roof);

        // Rows of scalloped tiles.
        p_.save();
        // The tile rows below are drawn across the full width of the eaves at every height; this
        // clip is what trims them to the roof.
        p_.setClipPath(roof);
        p_.setBrush(Qt::NoBrush);
        p_.setPen(QPen(alpha(shade(dark, 0.7), 0.45), 1.0));
        // About nine rows on a tall roof, fewer on a low one: a height of 112 gives rows of 12.4,
        // while a turret's 34 would give 3.8 and is held at 6, so that the tiles stay readable.
        const double rowH = std::max(6.0, height / 9.0);
        int row = 0;
        for (double y = apex + rowH * 1.3; y < base + brim * 2; y += rowH, ++row) {
            const double t = (y - apex) / height;
            // Tiles grow from 5 wide near the tip to 9 from about two thirds down, where t passes
            // 0.65. The lower limit also keeps the inner loop's step well above zero.
            const double sw = std::max(5.0, 9.0 * std::min(1.0, t + 0.35));
            for (double x = cx - half - (row % 2) * sw * 0.5; x < cx + half; x += sw) {
                QPainterPath arc;
                arc.moveTo(x, y);
                arc.quadTo(x + sw * 0.5, y + rowH * 0.75 + t * 2, x + sw, y);
                p_.drawPath(arc);
            }
        }
        // A glossy stripe on the lit side.
        const double gx = cx - look_.light * half * 0.35;
        // The stripe's middle gx is shifted from the axis towards the light. Here look_.light is
        // used as a number and not only for its sign, so a value other than 1 or -1 would move the
        // stripe nearer to or further from the axis.
        QLinearGradient gloss(gx - half * 0.18, 0, gx + half * 0.18, 0);
        gloss.setColorAt(0, alpha(Qt::white, 0));
        gloss.setColorAt(0.5, alpha(Qt::white, 0.22));
        gloss.setColorAt(1, alpha(Qt::white, 0));
        p_.fillRect(QRectF(cx - half, apex, 2 * half, height + brim * 2), gloss);
        p_.restore();

        if (look_.snow) {
            QPainterPath cap;
            // The cap covers the top 34% of the roof and is 0.6 of half wide at its lower edge. It
            // goes down the left slope, across four scallops and up the right slope back to the
            // tip.
            const double sy = apex + height * 0.34;
            cap.moveTo(cx, apex - 1);
            cap.quadTo(cx - half * 0.12, apex + height * 0.2, cx - half * 0.30, sy);
            const int bumps = 4;
            for (int i = 0; i < bumps; ++i) {
                const double x0 = cx - half * 0.30 + i * (half * 0.6 / bumps);
                const double x1 = x0 + half * 0.6 / bumps;
                // Each scallop ends where the next begins, so the four together reach exactly to
                // the right slope. The random depth of 3 to 7 lets the snow hang unevenly.
                cap.quadTo((x0 + x1) / 2, sy + rng_.range(3, 7), x1, sy + (i % 2 ? 0 : 1));
            }
            cap.quadTo(cx + half * 0.12, apex + height * 0.2, cx, apex - 1);
            p_.setPen(Qt::NoPen);
            p_.setBrush(QColor(250, 252, 255));
            p_.drawPath(cap);
            // A line of snow along the eaves. The two curves share their ends and their control
            // points differ by 6, so the line is about 3 thick in the middle and thins out to
            // nothing at the sides.
            QPainterPath rim;
            rim.moveTo(cx - half - 1, base - 1);
            rim.quadTo(cx, base + brim * 2 + 1, cx + half + 1, base - 1);
            rim.quadTo(cx, base + brim * 2 - 5, cx - half - 1, base - 1);
            p_.drawPath(rim);
        }

        // The outline waits until now because the tiles, gloss and snow all touch the edge of the
        // roof.
        p_.setBrush(Qt::NoBrush);
        p_.setPen(QPen(shade(dark, 0.55), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p_.drawPath(roof);
        if (flagIndex >= 0)
            flag(cx, apex + 1, std::max(14.0, half * 0.9), flagIndex);
    }

    // Draws an arched window with its top at the given height and (cx - ww/2, top + wh) as its
    // lower left corner. The arch is half a circle of width ww, so wh has to be larger than ww / 2
    // for any straight side to remain.
    void window(double cx, double top, double ww, double wh)
    {
        QPainterPath path;
        path.moveTo(cx - ww / 2, top + wh);
        path.lineTo(cx - ww / 2, top + ww / 2);
        // In Qt's angles 180 is the left end and a negative sweep goes clockwise, so the arc runs
        // over the top to the right side, where the next line joins it.
        path.arcTo(QRectF(cx - ww / 2, top, ww, ww), 180, -180);
        path.lineTo(cx + ww / 2, top + wh);
        path.closeSubpath();

        // Stone frame and sill.
        p_.setPen(QPen(shade(look_.stoneLight, 1.12), 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p_.setBrush(Qt::NoBrush);
        // The frame is only a stroke of 4 centred on the window's edge. The glass drawn later
        // covers the inner half, which leaves about 2 of light stone around it; the order of the
        // two cannot be swapped.
        p_.drawPath(path);
        p_.setPen(outlinePen(1.0));
        p_.setBrush(shade(look_.stoneLight, 1.05));
        p_.drawRoundedRect(QRectF(cx - ww / 2 - 3, top + wh, ww + 6, 3.5), 1.2, 1.2);

        QLinearGradient g(0, top, 0, top + wh);
        if (look_.lit) {
            g.setColorAt(0, QColor(255, 240, 160));
            g.setColorAt(1, QColor(255, 185, 70));
            // Taken through the painter's transform now, because the scene draws the lights again
            // long after the castle's translation and scale are gone. The transform only shifts
            // and scales, so the mapped rectangle still fits the window exactly.
            lit_.push_back({p_.transform().map(path), p_.transform().mapRect(path.boundingRect())});
        } else {
            g.setColorAt(0, QColor(70, 95, 150));
            g.setColorAt(1, QColor(35, 45, 85));
        }
        p_.setBrush(g);
        p_.setPen(outlinePen(1.3));
        p_.drawPath(path);
        p_.setPen(QPen(alpha(shade(look_.stoneLight, 1.1), 0.9), 1.2));
        p_.drawLine(QPointF(cx, top + 1), QPointF(cx, top + wh));
        p_.drawLine(QPointF(cx - ww / 2, top + wh * 0.52), QPointF(cx + ww / 2, top + wh * 0.52));
        // The short white line is a reflection of daylight in dark glass and is left out when the
        // window shines by itself.
        if (!look_.lit) {
            p_.setPen(QPen(alpha(Qt::white, 0.55), 1.2, Qt::SolidLine, Qt::RoundCap));
            p_.drawLine(QPointF(cx - ww * 0.3, top + wh * 0.2), QPointF(cx - ww * 0.3, top + wh * 0.4));
        }
    }

    // Builds a tower from below: the bracket of a turret, the body, windows or a slit, then the
    // roof. The roof's ledge or crown is wider than the body and overlaps its top edge, so it has
    // to be painted after the body.
    void drawTower(const Part &t)
    {
        const QRectF r(t.x - t.w / 2, t.ground - t.h, t.w, t.h);
        if (t.corbel) {
            QPainterPath c;
            c.moveTo(r.left(), r.bottom());
            // The bracket narrows from the full width of the body to a point 0.75 of the width
            // below it. The body painted next covers the line where they meet.
            c.quadTo(t.x - t.w * 0.2, r.bottom() + t.w * 0.3, t.x, r.bottom() + t.w * 0.75);
            c.quadTo(t.x + t.w * 0.2, r.bottom() + t.w * 0.3, r.right(), r.bottom());
            c.closeSubpath();
            p_.setBrush(cylinder(r, look_.stoneLight, look_.stoneDark));
            p_.setPen(outlinePen());
            p_.drawPath(c);
        }
        body(r, true);
        if (t.windows > 0) {
            // Window size follows the tower's width within limits. A tower 44 wide gets windows of
            // 10.6 by 18.5; one of 66 would get 15.8 and is held at 15, with a height of 26.25.
            const double ww = std::clamp(t.w * 0.24, 7.0, 15.0);
            const double wh = ww * 1.75;
            for (int i = 0; i < t.windows; ++i) {
                // The first window starts at 16% of the height and the others follow at 30% of it,
                // or at the window's height plus 14 if that is more, so they cannot touch. A tower
                // 215 high and 66 wide has them at 34.4 and 98.9 below its top.
                const double top = r.top() + t.h * 0.16 + i * std::max(wh + 14, t.h * 0.3);
                // A window that would end within 8 of the foot is left out, so windows is the
                // number wanted and a low tower may show fewer.
                if (top + wh < r.bottom() - 8)
                    window(t.x, top, ww, wh);
            }
        } else if (t.w > 28) {
            // Arrow slit on small towers.
            p_.setPen(Qt::NoPen);
            p_.setBrush(shade(look_.stoneDark, 0.5));
            p_.drawRoundedRect(QRectF(t.x - 1.8, r.top() + t.h * 0.3, 3.6, std::min(16.0, t.h * 0.3)), 1.5, 1.5);
        }
        if (t.roof == 0) {
            // The ledge sticks out 6% of the width on each side and its lower edge falls a little
            // below the top of the body, which hides the seam between wall and roof.
            const QRectF ledge(t.x - t.w * 0.56, r.top() - t.w * 0.07, t.w * 1.12, t.w * 0.1 + 2);
            p_.setBrush(cylinder(ledge, shade(look_.stoneLight, 1.05), look_.stoneDark));
            p_.setPen(outlinePen());
            p_.drawRect(ledge);
            // The roof starts just below the ledge's upper edge and sticks out beyond the wall by
            // 14% of the width, at least 5. For a width of 44 that is 22 + 6.16 = 28.16 on each
            // side of the middle.
            coneRoof(t.x, ledge.top() + 1, t.w * 0.5 + std::max(5.0, t.w * 0.14), t.roofH, t.altRoof,
                     t.flag);
        } else {
            const QRectF crown(t.x - t.w * 0.6, r.top() - t.w * 0.22, t.w * 1.2, t.w * 0.24);
            if (t.flag >= 0)
                flag(t.x, crown.top() - t.w * 0.1, std::max(16.0, t.w * 0.45), t.flag);
            p_.setBrush(cylinder(crown, shade(look_.stoneLight, 1.05), look_.stoneDark));
            p_.setPen(outlinePen());
            p_.drawRect(crown);
            // Corbel teeth under the crown.
            for (double x = crown.left() + 3; x < crown.right() - 3; x += 7) {
                p_.setBrush(alpha(look_.stoneDark, 0.6));
                p_.setPen(Qt::NoPen);
                p_.drawRect(QRectF(x, crown.bottom() - 1, 3, 4));
            }
            // True here gives the merlons the shading of a round tower. Their size grows with the
            // tower, but the minimums keep them visible on a narrow one.
            merlons(crown.left(), crown.right(), crown.top(), std::max(6.0, t.w * 0.16),
                    std::max(7.0, t.w * 0.17), true);
        }
    }

    // Draws a roof seen from its long side. The eaves stick out 8 beyond the wall and the ridge is
    // drawn in by 18% of the width at both ends, so a block 170 wide gets a ridge of 108.8.
    void gable(const QRectF &r, double roofH, bool alt)
    {
        const QColor light = alt ? look_.altRoofLight : look_.roofLight;
        const QColor dark = alt ? look_.altRoofDark : look_.roofDark;
        QPainterPath roof;
        const double over = 8;
        roof.moveTo(r.left() - over, r.top());
        roof.lineTo(r.left() + r.width() * 0.18, r.top() - roofH);
        roof.lineTo(r.right() - r.width() * 0.18, r.top() - roofH);
        roof.lineTo(r.right() + over, r.top());
        roof.closeSubpath();
        QLinearGradient g(0, r.top() - roofH, 0, r.top());
        g.setColorAt(0, shade(light, 1.1));
        g.setColorAt(1, dark);
        p_.setBrush(g);
        p_.setPen(Qt::NoPen);
        p_.drawPath(roof);
        p_.save();
        p_.setClipPath(roof);
        p_.setPen(QPen(alpha(shade(dark, 0.7), 0.4), 1.0));
        for (double y = r.top() - roofH + 7; y < r.top(); y += 7)
            p_.drawLine(QPointF(r.left() - over, y), QPointF(r.right() + over, y));
        for (double x = r.left() - over; x < r.right() + over; x += 9)
            p_.drawLine(QPointF(x, r.top() - roofH), QPointF(x + 2, r.top()));
        // This also brings back the absent pen from before the save, so that the snow on the ridge
        // gets no outline.
        p_.restore();
        if (look_.snow) {
            QPainterPath s;
            s.moveTo(r.left() + r.width() * 0.18 - 3, r.top() - roofH - 2);
            s.lineTo(r.right() - r.width() * 0.18 + 3, r.top() - roofH - 2);
            // The lower edge of the snow is laid from right to left in scallops of 12 wide. The
            // last one may pass the left end of the ridge by less than one scallop before the path
            // closes.
            for (double x = r.right() - r.width() * 0.18 + 3; x > r.left() + r.width() * 0.18 - 3; x -= 12)
                s.quadTo(x - 6, r.top() - roofH + rng_.range(5, 10), x - 12, r.top() - roofH + 2);
            s.closeSubpath();
            p_.setBrush(QColor(250, 252, 255));
            p_.drawPath(s);
        }
        p_.setBrush(Qt::NoBrush);
        p_.setPen(QPen(shade(dark, 0.55), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p_.drawPath(roof);
    }

    // The gable is painted before the body, so that the wall's own top line lies over the eaves.
    // Battlements come after the body, since they overlap its top edge and stick out 3 on both
    // sides.
    void drawBlock(const Part &b)
    {
        const QRectF r(b.x - b.w / 2, b.ground - b.h, b.w, b.h);
        if (b.roof == 1)
            gable(r, b.roofH, b.altRoof);
        body(r, false);
        if (b.roof == 0)
            merlons(r.left() - 3, r.right() + 3, r.top(), 9, 10, false);
        if (b.windows > 0) {
            const double ww = 13, wh = 23;
            // Dividing by one more than the number of windows keeps the same distance to the walls
            // as between the windows: three in a block of 190 stand at 47.5, 95 and 142.5 from its
            // left side.
            const double step = b.w / (b.windows + 1);
            for (int i = 0; i < b.windows; ++i)
                window(r.left() + step * (i + 1), r.top() + b.h * 0.22, ww, wh);
        }
    }

    // A wall is a flat body with a full row of battlements. The strip of snow is painted after the
    // merlons and lies across their feet, so that it seems to fill the gaps between them.
    void drawWall(const Part &w)
    {
        const QRectF r(w.x - w.w / 2, w.ground - w.h, w.w, w.h);
        body(r, false);
        merlons(r.left(), r.right(), r.top(), 10, 11, false);
        if (look_.snow) {
            p_.setPen(Qt::NoPen);
            p_.setBrush(QColor(250, 252, 255));
            p_.drawRoundedRect(QRectF(r.left() - 1, r.top() - 2, r.width() + 2, 4), 2, 2);
        }
    }

    void drawGate(const Part &g)
    {
        const double half = g.w / 2;
        // Makes an upright opening with a half circle on top. hw is half the width and also the
        // radius, so the straight sides begin hw below top. The same shape serves for the stone
        // surround and the door.
        auto arch = [&](double hw, double top, double bottom) {
            QPainterPath a;
            a.moveTo(g.x - hw, bottom);
            a.lineTo(g.x - hw, top + hw);
            a.arcTo(QRectF(g.x - hw, top, 2 * hw, 2 * hw), 180, -180);
            a.lineTo(g.x + hw, bottom);
            a.closeSubpath();
            return a;
        };
        // Arch of lighter stones around the opening.
        const QPainterPath outer = arch(half + 7, g.ground - g.h - 7, g.ground);
        p_.setBrush(shade(look_.stoneLight, 1.08));
        p_.setPen(outlinePen());
        p_.drawPath(outer);
        p_.save();
        p_.setClipPath(outer);
        p_.setPen(QPen(alpha(look_.stoneDark, 0.6), 1.0));
        // Nine joints, 22.5 degrees apart, run from the left side over the top to the right. The
        // surround is 7 larger in radius and starts 7 higher, so both arches share this centre.
        // The lines are 8 long, one more than the ring is wide, and the clip cuts them at its
        // outer edge.
        for (int i = 0; i <= 8; ++i) {
            const double a = M_PI * i / 8.0;
            const QPointF c(g.x, g.ground - g.h + half);
            p_.drawLine(c + QPointF(-std::cos(a) * half, -std::sin(a) * half),
                        c + QPointF(-std::cos(a) * (half + 8), -std::sin(a) * (half + 8)));
        }
        p_.restore();

        const QPainterPath door = arch(half, g.ground - g.h, g.ground);
        QLinearGradient wood(g.x - half, 0, g.x + half, 0);
        wood.setColorAt(0, shade(look_.door, 0.85));
        wood.setColorAt(0.4, shade(look_.door, 1.1));
        wood.setColorAt(1, shade(look_.door, 0.75));
        p_.setBrush(wood);
        p_.setPen(Qt::NoPen);
        p_.drawPath(door);
        p_.save();
        p_.setClipPath(door);
        p_.setPen(QPen(shade(look_.door, 0.6), 1.2));
        // Lines at every sixth of the width make six planks. The clip to the door shape trims them
        // under the arch.
        for (double x = g.x - half + g.w / 6; x < g.x + half; x += g.w / 6)
            p_.drawLine(QPointF(x, g.ground - g.h), QPointF(x, g.ground));
        p_.setPen(QPen(QColor(60, 55, 60), 3.0));
        // f counts from the top, so the iron bands lie at 65% and 25% of the height: 42.9 and 16.5
        // above the ground for a door 66 high.
        for (double f : {0.35, 0.75})
            p_.drawLine(QPointF(g.x - half, g.ground - g.h * (1 - f)), QPointF(g.x + half, g.ground - g.h * (1 - f)));
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor(230, 200, 90));
        p_.drawEllipse(QPointF(g.x + half * 0.45, g.ground - g.h * 0.45), 2.5, 2.5);
        p_.drawEllipse(QPointF(g.x - half * 0.45, g.ground - g.h * 0.45), 2.5, 2.5);
        p_.restore();
        p_.setBrush(Qt::NoBrush);
        p_.setPen(outlinePen());
        p_.drawPath(door);
        // Splits the door into two leaves, each with its own knob from above.
        p_.drawLine(QPointF(g.x, g.ground - g.h), QPointF(g.x, g.ground));
    }

    QPainter &p_;
    Look look_;
    Rng rng_;
    std::vector<LitWindow> lit_;
};

// ---------------------------------------------------------------- layouts

std::vector<Part> classicCastle()
{
    // Listed from back to front around x = 0, with the foot of the front wall at y = 0. A scene
    // moves this to its own spot: in morning(), at (470, 410) and scale 0.78, the middle tower
    // stands at 410 - 54.6 = 355.4 and its body reaches up to 187.7. The two turrets sit exactly
    // on the upper corners of the block, x = 95 either way and y = -28 - 130 = -158, so they have
    // to move along when the block changes.
    return {
        tower(-92, -55, 44, 175, 80, 2, 1),
        tower(92, -55, 44, 160, 76, 2, 2),
        tower(0, -70, 66, 215, 112, 2, 0),
        block(0, -28, 190, 130, 0, 0, 3),
        turret(-95, -158, 22, 26, 34, -1, true),
        turret(95, -158, 22, 26, 34, -1, true),
        wall(0, 0, 320, 92),
        tower(-162, 4, 64, 165, 92, 2, 1),
        tower(162, 4, 64, 165, 92, 2, 2),
        gate(0, 0, 48, 66),
    };
}

std::vector<Part> tallLeftCastle()
{
    // The gate is off the middle at x = -20, so a road has to aim there and not at the castle's
    // own position: sunset() places the castle at 320 with scale 0.86 and ends its road at 303.
    // The narrow tower at -150 follows the gabled block in the list because it rises out of that
    // block's roof.
    return {
        tower(-110, -40, 60, 265, 120, 3, 0),
        tower(70, -50, 40, 150, 70, 1, 2, true),
        block(20, -26, 170, 120, 1, 55, 2),
        tower(-20, -150, 30, 60, 52, 1, 1),
        wall(-10, 0, 300, 84),
        tower(-160, 4, 56, 130, 0, 1, 1),
        tower(140, 4, 56, 140, 84, 2, 2, true),
        gate(-20, 0, 46, 62),
    };
}

std::vector<Part> wideCastle()
{
    // The tower at ground -190 has its foot inside the block, whose body reaches up to -216, and
    // must be listed after it to stand in front of the gable. The two towers at x = -100 and x =
    // 100 have a roof height of 0 and so get a crown between the cones of the outer pair.
    return {
        tower(-60, -60, 40, 200, 78, 2, 2, true),
        tower(60, -60, 40, 200, 78, 2, 1, true),
        block(0, -36, 150, 180, 1, 50, 2),
        tower(0, -190, 34, 70, 70, 1, 0),
        wall(0, 0, 380, 80),
        tower(-200, 4, 54, 140, 80, 2, 1),
        tower(-100, 2, 42, 110, 0, 1, -1),
        tower(100, 2, 42, 110, 0, 1, -1),
        tower(200, 4, 54, 140, 80, 2, 2),
        gate(0, 0, 50, 62),
    };
}

std::vector<Part> hillCastle()
{
    // Narrow enough for a hilltop. The turret hangs on the upper left corner of the block: -5 - 85
    // = -90 and -18 - 118 = -136, with the turret itself 2 further out.
    return {
        tower(-60, -40, 42, 165, 76, 2, 1),
        tower(58, -52, 54, 200, 96, 2, 0, true),
        block(-5, -18, 170, 118, 0, 0, 3),
        turret(-92, -136, 20, 24, 30, -1, true),
        wall(0, 0, 300, 74),
        tower(-155, 3, 54, 125, 76, 1, 2),
        tower(155, 3, 54, 125, 76, 1, 1),
        gate(0, 0, 44, 56),
    };
}

// ---------------------------------------------------------------- scenery

using Curve = std::function<double(double)>;

// Makes the height line of a hill from count sine waves. All random numbers are drawn here, so the
// curve returned gives the same y for the same x each time; the scenes rely on that to plant trees
// and fences on a hill they painted earlier. count must be at least 1, since sum would otherwise
// be zero.
Curve waves(double base, double amp, uint64_t seed, int count, double minF = 1.0, double maxF = 4.0)
{
    Rng rng(seed);
    std::vector<double> f, ph, a;
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        // Waves per picture width. Each next wave is faster, the third by a factor of 2.2, and
        // also lower, which gives broad hills with small bumps on them.
        f.push_back(rng.range(minF, maxF) * (1 + i * 0.6));
        ph.push_back(rng.range(0, 2 * M_PI));
        a.push_back(1.0 / (1 + i));
        sum += a.back();
    }
    // Everything is captured by value, because the vectors here are gone when the scene calls the
    // curve.
    return [=](double x) {
        double v = 0;
        for (size_t i = 0; i < f.size(); ++i)
            v += a[i] * std::sin(2 * M_PI * f[i] * x / W + ph[i]);
        // Dividing by the sum of the heights keeps the line within amp of base: with a base of 330
        // and an amp of 34 it stays between 296 and 364 for any seed.
        return base - amp * v / sum;
    };
}

// Closes a height line into an area to fill. It starts 20 left of the picture, ends 20 right of it
// and by default goes 10 below, so that the sides and bottom of the shape fall outside the image.
// Its bounding box is therefore larger than the picture, which grass() and flowers() allow for.
QPainterPath ridge(const Curve &y, double bottom = H + 10)
{
    QPainterPath path;
    path.moveTo(-20, bottom);
    for (double x = -20; x <= W + 20; x += 3)
        path.lineTo(x, y(x));
    path.lineTo(W + 20, bottom);
    path.closeSubpath();
    return path;
}

void fillVertical(QPainter &p, const QPainterPath &path, const QColor &top, const QColor &bottom)
{
    const QRectF r = path.boundingRect();
    // The gradient stops at the picture's lower edge even if the shape goes on below it, so that
    // the bottom colour is fully reached in view.
    QLinearGradient g(0, r.top(), 0, std::min(r.bottom(), double(H)));
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(path);
}

// Stops are fractions of bottom. Below the last stop Qt carries on with its colour: a last stop of
// 0.72 is reached at y = 404, and what the hills leave open beneath it has one even tone.
void sky(QPainter &p, const std::vector<std::pair<double, QColor>> &stops, double bottom = H)
{
    QLinearGradient g(0, 0, 0, bottom);
    for (const auto &s : stops)
        g.setColorAt(s.first, s.second);
    p.fillRect(QRectF(0, 0, W, H), g);
}

// A soft round light: strength in the middle, 45% of it at about a third of the radius and nothing
// at the edge. It leaves the painter without a pen and with this gradient as brush, so a caller
// that draws on must set its own brush.
void glow(QPainter &p, QPointF c, double r, const QColor &col, double strength)
{
    QRadialGradient g(c, r);
    g.setColorAt(0, alpha(col, strength));
    g.setColorAt(0.35, alpha(col, strength * 0.45));
    g.setColorAt(1, alpha(col, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

void sun(QPainter &p, QPointF c, double r, const QColor &core, const QColor &halo)
{
    // The halo goes first and reaches 4.5 times as far as the disc. It also switches the pen off,
    // which the disc below depends on to have no outline.
    glow(p, c, r * 4.5, halo, 0.55);
    // The gradient's centre lies up and to the left, which makes the disc look like a ball; where
    // the disc reaches beyond the gradient's radius the core colour simply continues.
    QRadialGradient g(c - QPointF(r * 0.3, r * 0.3), r * 1.2);
    g.setColorAt(0, shade(core, 1.3));
    g.setColorAt(1, core);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

// Draws n narrow triangles with their base on a circle of r0 and their tip at r1. The sun is to be
// drawn after this. The gradient is measured from the centre, so with 50 and 170 a ray starts at
// about 0.35 of full strength and not at 0.5.
void sunRays(QPainter &p, QPointF c, double r0, double r1, int n, const QColor &col)
{
    p.setPen(Qt::NoPen);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n + 0.2;
        QPainterPath ray;
        ray.moveTo(c + QPointF(std::cos(a - 0.07) * r0, std::sin(a - 0.07) * r0));
        ray.lineTo(c + QPointF(std::cos(a) * r1, std::sin(a) * r1));
        ray.lineTo(c + QPointF(std::cos(a + 0.07) * r0, std::sin(a + 0.07) * r0));
        ray.closeSubpath();
        QRadialGradient g(c, r1);
        g.setColorAt(0, alpha(col, 0.5));
        g.setColorAt(1, alpha(col, 0.0));
        p.setBrush(g);
        p.drawPath(ray);
    }
}

// Puffy cloud: lumps on top, flat-ish bottom, shaded underside, blurred a bit.
void cloud(QImage &canvas, QPointF c, double w, uint64_t seed, const QColor &light, const QColor &under,
           double softness = 1.5, double opacity = 1.0)
{
    // The cloud gets a layer of its own so that the blur touches nothing else and the opacity
    // counts once for the whole. At the end a second painter opens on the canvas, and Qt allows
    // only one at a time on an image; that is why the scenes end their painter before they call
    // this.
    Rng rng(seed);
    QImage layer = newLayer(W, H, kSchaal);
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    const double h = w * 0.38;
    QPainterPath shape;
    // With Qt's default rule, places where two lumps overlap would become holes. simplified() then
    // merges the lumps into one shape.
    shape.setFillRule(Qt::WindingFill);
    // Wider clouds get more lumps: a width of 190 gives 5 + 3 = 8.
    const int lumps = 5 + int(w / 60);
    for (int i = 0; i < lumps; ++i) {
        const double t = (i + 0.5) / lumps;
        const double x = c.x() - w / 2 + t * w;
        // Zero at both ends and one in the middle, so the lumps are about 0.35 of h at the sides
        // and 0.85 in the centre before the random factor.
        const double bulge = std::sin(t * M_PI);
        const double r = h * (0.35 + 0.5 * bulge) * rng.range(0.8, 1.15);
        shape.addEllipse(QPointF(x, c.y() - r * 0.5 + h * 0.25), r, r * 0.9);
    }
    shape.addRoundedRect(QRectF(c.x() - w / 2, c.y() - h * 0.1, w, h * 0.45), h * 0.22, h * 0.22);
    shape = shape.simplified();
    QLinearGradient g(0, c.y() - h, 0, c.y() + h * 0.4);
    g.setColorAt(0, light);
    g.setColorAt(0.55, light);
    g.setColorAt(1, under);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(shape);
    // The painter has to let go of the layer before blur() rewrites its pixels.
    p.end();
    blur(layer, softness);
    QPainter cp(&canvas);
    cp.setOpacity(opacity);
    cp.drawImage(0, 0, layer);
}

void grass(QPainter &p, const QPainterPath &area, const QColor &base, uint64_t seed, int count,
           double minLen = 3, double maxLen = 7)
{
    // Throws count blades over the bounding box of the area and lets the clip drop those that fall
    // outside it. count is thus the number of attempts, and a thin or ragged area shows fewer.
    Rng rng(seed);
    // Hills run past the edges of the picture; without this cut part of the blades would be spent
    // where nobody sees them.
    const QRectF r = area.boundingRect().intersected(QRectF(0, 0, W, H));
    p.save();
    p.setClipPath(area);
    for (int i = 0; i < count; ++i) {
        const double x = rng.range(r.left(), r.right());
        const double y = rng.range(r.top(), r.bottom());
        // Depth is 0 at the top of the area and 1 at its bottom, and stands for nearness: lower
        // blades are longer and thicker. With lengths from 3 to 11 a blade halfway has 7, times
        // 0.6 to 1.2. The minimum height of 1 prevents a division by zero.
        const double depth = std::clamp((y - r.top()) / std::max(1.0, r.height()), 0.0, 1.0);
        const double len = (minLen + (maxLen - minLen) * depth) * rng.range(0.6, 1.2);
        const QColor c = rng.chance(0.5) ? shade(base, rng.range(1.05, 1.25)) : shade(base, rng.range(0.72, 0.9));
        p.setPen(QPen(alpha(c, 0.55), 0.8 + depth * 0.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x, y), QPointF(x + rng.range(-1.5, 1.5), y - len));
    }
    p.restore();
}

void flowers(QPainter &p, const QPainterPath &area, const std::vector<QColor> &colours, uint64_t seed,
             int count, double minR, double maxR)
{
    // Scatters flowers in the same way as grass(), with the size growing towards the viewer. The
    // list of colours must not be empty, since an index is drawn from it for each flower.
    Rng rng(seed);
    const QRectF r = area.boundingRect().intersected(QRectF(0, 0, W, H));
    p.save();
    p.setClipPath(area);
    for (int i = 0; i < count; ++i) {
        const double x = rng.range(r.left(), r.right());
        const double y = rng.range(r.top(), r.bottom());
        const double depth = std::clamp((y - r.top()) / std::max(1.0, r.height()), 0.0, 1.0);
        const double rad = minR + (maxR - minR) * depth;
        const QColor c = colours[size_t(rng.integer(0, int(colours.size()) - 1))];
        p.setPen(Qt::NoPen);
        // Below this size petals would blur together, so far flowers are plain flattened dots.
        // With radii from 0.8 to 5.5 the change comes at a depth of about 0.3.
        if (rad > 2.2) {
            p.setBrush(c);
            for (int k = 0; k < 5; ++k) {
                // Adding x, which differs per flower, turns each one a little differently without
                // using another random number.
                const double a = 2 * M_PI * k / 5 + x;
                p.drawEllipse(QPointF(x + std::cos(a) * rad * 0.55, y + std::sin(a) * rad * 0.55), rad * 0.5,
                              rad * 0.5);
            }
            p.setBrush(QColor(255, 215, 60));
            p.drawEllipse(QPointF(x, y), rad * 0.32, rad * 0.32);
        } else {
            p.setBrush(c);
            p.drawEllipse(QPointF(x, y), rad, rad * 0.8);
        }
    }
    p.restore();
}

void roundTree(QPainter &p, double x, double ground, double size, const QColor &leaf, uint64_t seed,
               double light = 1.0, const QColor &fruit = QColor())
{
    // size is not the full height: the crown's centre lies at 0.95 of it and its balls can reach
    // about 1.47. The trunk is painted first and goes up to 0.7, behind the lower edge of the
    // crown.
    Rng rng(seed);
    // Trunk.
    QPainterPath trunk;
    trunk.moveTo(x - size * 0.09, ground);
    trunk.quadTo(x - size * 0.05, ground - size * 0.4, x - size * 0.06, ground - size * 0.7);
    trunk.lineTo(x + size * 0.06, ground - size * 0.7);
    trunk.quadTo(x + size * 0.05, ground - size * 0.4, x + size * 0.09, ground);
    trunk.closeSubpath();
    p.setPen(QPen(QColor(80, 50, 35), 1.2));
    p.setBrush(QColor(140, 95, 60));
    p.drawPath(trunk);
    // Crown of overlapping balls, each lit from one side.
    const QPointF c(x, ground - size * 0.95);
    QPainterPath crown;
    crown.setFillRule(Qt::WindingFill);
    std::vector<std::pair<QPointF, double>> balls;
    for (int i = 0; i < 7; ++i) {
        // Seven balls on a flattened ring, each up to 0.3 radians out of place. The ellipse added
        // after the loop fills the middle that the ring may leave open.
        const double a = 2 * M_PI * i / 7 + rng.range(-0.3, 0.3);
        const QPointF bc = c + QPointF(std::cos(a) * size * 0.28, std::sin(a) * size * 0.22);
        const double r = size * rng.range(0.22, 0.3);
        balls.push_back({bc, r});
        crown.addEllipse(bc, r, r);
    }
    crown.addEllipse(c, size * 0.34, size * 0.32);
    // Merging the balls gives the crown one outer line in place of seven circles crossing each
    // other.
    crown = crown.simplified();
    QRadialGradient g(c + QPointF(-light * size * 0.2, -size * 0.25), size * 0.7);
    g.setColorAt(0, shade(leaf, 1.25));
    g.setColorAt(0.6, leaf);
    g.setColorAt(1, shade(leaf, 0.65));
    p.setBrush(g);
    p.setPen(QPen(shade(leaf, 0.5), 1.3));
    p.drawPath(crown);
    p.setPen(Qt::NoPen);
    for (const auto &b : balls) {
        // Each ball gets its own highlight, shifted towards the light. Because the balls are part
        // of the crown's shape, these circles stay within the outline drawn just before.
        QRadialGradient hl(b.first + QPointF(-light * b.second * 0.35, -b.second * 0.4), b.second * 0.7);
        hl.setColorAt(0, alpha(shade(leaf, 1.35), 0.55));
        hl.setColorAt(1, alpha(shade(leaf, 1.35), 0));
        p.setBrush(hl);
        p.drawEllipse(b.first, b.second, b.second);
    }
    // A default QColor is invalid, and that means a tree without fruit.
    if (fruit.isValid()) {
        for (int i = 0; i < 7; ++i) {
            const QPointF f = c + QPointF(rng.range(-0.4, 0.4) * size, rng.range(-0.3, 0.35) * size);
            p.setBrush(fruit);
            p.setPen(QPen(shade(fruit, 0.6), 0.8));
            p.drawEllipse(f, size * 0.05, size * 0.05);
        }
    }
}

// Stacks three tiers from the bottom up, so that each one covers the tip of the one below. Half
// widths go down from 0.34 to 0.26 and 0.18 of size and the top comes at 1.02 of it: a pine of 150
// is 153 high.
void pineTree(QPainter &p, double x, double ground, double size, const QColor &col, bool snow, double light = 1.0)
{
    p.setPen(QPen(QColor(70, 45, 30), 1.0));
    p.setBrush(QColor(120, 80, 50));
    p.drawRect(QRectF(x - size * 0.05, ground - size * 0.18, size * 0.1, size * 0.18));
    for (int i = 0; i < 3; ++i) {
        const double base = ground - size * (0.12 + i * 0.24);
        const double half = size * (0.34 - i * 0.08);
        const double top = base - size * 0.42;
        QPainterPath tier;
        tier.moveTo(x, top);
        tier.quadTo(x - half * 0.4, base - size * 0.15, x - half, base);
        tier.quadTo(x, base + size * 0.05, x + half, base);
        tier.quadTo(x + half * 0.4, base - size * 0.15, x, top);
        QLinearGradient g(x - half, 0, x + half, 0);
        // For light from the right the two positions are exchanged, so the bright colour lands at
        // the right end.
        g.setColorAt(light > 0 ? 0 : 1, shade(col, 1.25));
        g.setColorAt(light > 0 ? 1 : 0, shade(col, 0.75));
        p.setBrush(g);
        p.setPen(QPen(shade(col, 0.5), 1.1));
        p.drawPath(tier);
        if (snow) {
            QPainterPath s;
            s.moveTo(x - half * 0.95, base - 1);
            s.quadTo(x, base + size * 0.04, x + half * 0.95, base - 1);
            s.quadTo(x + half * 0.3, base - size * 0.09, x, base - size * 0.04);
            s.quadTo(x - half * 0.3, base - size * 0.09, x - half * 0.95, base - 1);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(250, 252, 255));
            p.drawPath(s);
            // Only the topmost tier shows its tip; the tips of the others lie behind the tier
            // above. The cap uses the white brush and the absent pen set just before.
            if (i == 2) {
                QPainterPath capPath;
                capPath.moveTo(x, top - 1);
                capPath.quadTo(x - half * 0.25, top + size * 0.12, x - half * 0.35, top + size * 0.16);
                capPath.quadTo(x, top + size * 0.12, x + half * 0.35, top + size * 0.16);
                capPath.quadTo(x + half * 0.25, top + size * 0.12, x, top - 1);
                p.drawPath(capPath);
            }
        }
    }
}

// Two arcs that meet at (x, y); s is the reach of one wing, so the bird is twice that wide.
void bird(QPainter &p, double x, double y, double s, const QColor &c)
{
    QPainterPath b;
    b.moveTo(x - s, y - s * 0.3);
    b.quadTo(x - s * 0.5, y - s * 0.7, x, y);
    b.quadTo(x + s * 0.5, y - s * 0.7, x + s, y - s * 0.3);
    p.setPen(QPen(c, std::max(1.2, s * 0.18), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(b);
}

// A road that starts wide at the bottom and narrows towards the gate.
QPainterPath road(QPointF from, QPointF to, double wFrom, double wTo, double bend)
{
    QPainterPath path;
    // bend pushes the middle of the road sideways. In morning() the road goes from (400, 571) to
    // (470, 428) with a bend of 70: the control point is (505, 499.5), and halfway the road is at
    // (470, 499.5) with a width of 92.
    const QPointF ctrl((from.x() + to.x()) / 2 + bend, (from.y() + to.y()) / 2);
    const int n = 40;
    std::vector<QPointF> left, right;
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;
        const QPointF a = (1 - t) * (1 - t) * from + 2 * (1 - t) * t * ctrl + t * t * to;
        const double w = wFrom + (wTo - wFrom) * t;
        // The width is laid out horizontally and not square to the direction, which suits roads
        // that mainly run up the picture; a road running sideways would come out thin.
        left.push_back(a - QPointF(w / 2, 0));
        right.push_back(a + QPointF(w / 2, 0));
    }
    path.moveTo(left[0]);
    for (const QPointF &q : left)
        path.lineTo(q);
    // The outline goes up the left side and comes back down the right. starryEvening() counts on
    // that order to find its lanterns along the first half of the path.
    for (auto it = right.rbegin(); it != right.rend(); ++it)
        path.lineTo(*it);
    path.closeSubpath();
    return path;
}

void drawRoad(QPainter &p, const QPainterPath &r, const QColor &c, uint64_t seed)
{
    QLinearGradient g(0, r.boundingRect().top(), 0, r.boundingRect().bottom());
    g.setColorAt(0, shade(c, 0.92));
    g.setColorAt(1, shade(c, 1.08));
    p.setBrush(g);
    p.setPen(QPen(shade(c, 0.75), 1.2));
    p.drawPath(r);
    Rng rng(seed);
    p.save();
    p.setClipPath(r);
    const QRectF b = r.boundingRect();
    p.setPen(Qt::NoPen);
    // 160 pebbles are thrown over the bounding box and the clip keeps those on the road. They grow
    // from 1 by 0.6 at the far end to 4 by 2.6 close by.
    for (int i = 0; i < 160; ++i) {
        const double y = rng.range(b.top(), b.bottom());
        const double depth = (y - b.top()) / std::max(1.0, b.height());
        p.setBrush(alpha(rng.chance(0.5) ? shade(c, 0.8) : shade(c, 1.15), 0.6));
        p.drawEllipse(QPointF(rng.range(b.left(), b.right()), y), 1 + depth * 3, 0.6 + depth * 2);
    }
    p.restore();
}

void groundShadow(QPainter &p, QPointF c, double w, double h, double strength)
{
    QRadialGradient g(c, w / 2);
    g.setColorAt(0, alpha(QColor(20, 30, 20), strength));
    g.setColorAt(1, alpha(QColor(20, 30, 20), 0));
    p.save();
    // Qt's radial gradient is round, so the circle is flattened around its own middle instead: 360
    // wide and 40 high means a factor of 1/9, which turns a radius of 180 into 20 upwards. w must
    // not be zero.
    p.translate(c);
    p.scale(1, h / w);
    p.translate(-c);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, w / 2, w / 2);
    p.restore();
}

// A castle apart from its scene, on a transparent layer as large as the picture, so that it can be
// laid on at (0, 0). lit is empty unless the look has lit set.
struct CastleLayer {
    QImage image;
    std::vector<LitWindow> lit;
};

// The castle goes on its own layer so a scene can tint it for the time of
// day, mirror it in water and then put the window lights on top untinted.
CastleLayer renderCastle(const std::vector<Part> &parts, const Look &look, QPointF at, double scale,
                         uint64_t seed, const QColor &tint = QColor(), double tintStrength = 0)
{
    CastleLayer out{newLayer(W, H, kSchaal), {}};
    QPainter p(&out.image);
    p.setRenderHint(QPainter::Antialiasing);
    // First the shift and then the scale, so that at is where the castle's own origin lands and is
    // not scaled itself.
    p.translate(at);
    p.scale(scale, scale);
    CastlePainter cp(p, look, seed);
    cp.draw(parts);
    out.lit = cp.litWindows();
    // The tint below has to cover the whole layer in the picture's own units; under the castle's
    // transform the rectangle would be shifted and shrunk.
    p.resetTransform();
    if (tint.isValid() && tintStrength > 0) {
        // Paints only where the castle already has pixels. With the normal mode the whole
        // transparent layer would turn into a coloured sheet over the scene.
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(QRectF(0, 0, W, H), alpha(tint, tintStrength));
    }
    return out;
}

// Draws the glows of all windows first and the windows themselves in a second round, so that the
// glow of one does not veil its neighbour. The painter must have no transform, since the shapes
// already lie in the picture's coordinates.
void drawLights(QPainter &p, const std::vector<LitWindow> &lit, double glowSize)
{
    p.setRenderHint(QPainter::Antialiasing);
    for (const LitWindow &w : lit)
        glow(p, w.rect.center(), std::max(w.rect.width(), w.rect.height()) * glowSize, QColor(255, 210, 110), 0.45);
    for (const LitWindow &w : lit) {
        QLinearGradient g(0, w.rect.top(), 0, w.rect.bottom());
        g.setColorAt(0, QColor(255, 244, 175));
        g.setColorAt(1, QColor(255, 190, 80));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(w.path);
        // The castle may have been scaled down, so the pen follows the width of the window as it
        // stands in the picture.
        p.setPen(QPen(QColor(150, 95, 50, 200), std::max(0.8, w.rect.width() * 0.09)));
        const QPointF c = w.rect.center();
        p.drawLine(QPointF(c.x(), w.rect.top() + 1), QPointF(c.x(), w.rect.bottom()));
        p.drawLine(QPointF(w.rect.left(), w.rect.top() + w.rect.height() * 0.55),
                   QPointF(w.rect.right(), w.rect.top() + w.rect.height() * 0.55));
    }
}

// A level band over the full width, strongest at y and gone at h above and below it. The scenes
// use it to set a hill or a castle's foot back from what stands before it.
void mist(QPainter &p, double y, double h, const QColor &c, double strength)
{
    QLinearGradient g(0, y - h, 0, y + h);
    g.setColorAt(0, alpha(c, 0));
    g.setColorAt(0.5, alpha(c, strength));
    g.setColorAt(1, alpha(c, 0));
    p.fillRect(QRectF(0, y - h, W, 2 * h), g);
}

void vignette(QImage &img, double strength, const QColor &c = QColor(20, 20, 40))
{
    QPainter p(&img);
    // The radius is 577 and the darkening begins at 55% of it, 317 from the middle. The middle of
    // the top and bottom edges, at 280, stays untouched, while the corners at 489 get about two
    // thirds of strength.
    QRadialGradient g(QPointF(W / 2.0, H / 2.0), W * 0.72);
    g.setColorAt(0.55, alpha(c, 0));
    g.setColorAt(1, alpha(c, strength));
    p.fillRect(QRectF(0, 0, W, H), g);
}

// The last step of a scene, to be called once its painter has ended, because the vignette opens
// one of its own on the image. The grain follows the vignette, so that it is not darkened along
// with the corners.
void finish(QImage &img, uint64_t seed, double vignetteStrength)
{
    addMottle(img, uint32_t(seed), 90, 0.035);
    vignette(img, vignetteStrength);
    addGrain(img, seed * 7 + 1, 5);
}

// Sets posts 22 apart and then two rails that follow the same ground line, so the fence bends with
// the hill. From 560 to 690 that makes six posts, the last at 670.
void fence(QPainter &p, double x0, double x1, const Curve &ground, double h, const QColor &c)
{
    p.setPen(QPen(shade(c, 0.55), 1.2));
    p.setBrush(c);
    for (double x = x0; x <= x1; x += 22) {
        const double g = ground(x);
        QPainterPath post;
        post.addRoundedRect(QRectF(x - 2.5, g - h, 5, h + 2), 2, 2);
        p.drawPath(post);
    }
    for (double f : {0.35, 0.7}) {
        QPainterPath rail;
        rail.moveTo(x0 - 4, ground(x0) - h * f);
        for (double x = x0; x <= x1 + 4; x += 4)
            rail.lineTo(x, ground(x) - h * f);
        // Each rail is drawn twice, 4.4 wide in the dark colour and 2.4 in the light one, which
        // leaves an edge of 1 on both sides.
        QPen pen(shade(c, 0.55), 4.4, Qt::SolidLine, Qt::RoundCap);
        p.setBrush(Qt::NoBrush);
        p.setPen(pen);
        p.drawPath(rail);
        p.setPen(QPen(c, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(rail);
    }
}

// ---------------------------------------------------------------- scenes

QImage morning()
{
    // The scenes are painted from back to front: sky, sun or moon, clouds, far hills, castle,
    // foreground, and the finish at the end. The painter is ended before each cloud or other work
    // on the image and begun again after it. begin() resets its settings, which is why
    // antialiasing is switched on each time.
    QImage img = newLayer(W, H, kSchaal);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    sky(p, {{0, QColor(128, 176, 232)}, {0.35, QColor(196, 206, 236)}, {0.58, QColor(252, 212, 196)},
            {0.72, QColor(255, 232, 200)}});
    sun(p, QPointF(150, 268), 30, QColor(255, 244, 200), QColor(255, 214, 160));
    p.end();
    cloud(img, QPointF(300, 110), 190, 11, QColor(255, 240, 240), QColor(236, 196, 214), 2.0, 0.85);
    cloud(img, QPointF(620, 70), 150, 12, QColor(255, 244, 244), QColor(230, 200, 220), 2.0, 0.8);
    cloud(img, QPointF(700, 190), 110, 13, QColor(255, 240, 236), QColor(240, 200, 210), 2.0, 0.7);
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);

    const Curve far = waves(330, 34, 101, 3, 1.0, 2.5);
    fillVertical(p, ridge(far), QColor(176, 176, 214), QColor(214, 206, 226));
    mist(p, 340, 26, QColor(255, 240, 235), 0.7);
    const Curve mid = waves(385, 22, 102, 3, 0.8, 2.0);
    const QPainterPath midHill = ridge(mid);
    fillVertical(p, midHill, QColor(168, 206, 128), QColor(120, 176, 96));
    grass(p, midHill, QColor(140, 190, 110), 103, 900, 2, 4);
    // The trees ask the hill's own curve for their foot and go 6 below it, so they stand in the
    // grass and not on its very edge.
    for (int i = 0; i < 5; ++i)
        roundTree(p, 40 + i * 30, mid(40 + i * 30) + 6, 26 + (i % 2) * 6, QColor(110, 165, 90), 110 + i);
    for (int i = 0; i < 4; ++i)
        roundTree(p, 650 + i * 34, mid(650 + i * 34) + 6, 24 + (i % 3) * 5, QColor(110, 165, 90), 120 + i);

    // Lies on the hill before the castle is put over it, with its centre 2 below the castle's
    // position, so only the part that sticks out around the foot remains in view.
    groundShadow(p, QPointF(470, 412), 360, 40, 0.3);
    p.end();

    Look look;
    look.stoneLight = QColor(250, 236, 212);
    look.stoneDark = QColor(196, 170, 150);
    look.roofLight = QColor(110, 160, 235);
    look.roofDark = QColor(52, 86, 170);
    look.altRoofLight = QColor(240, 130, 140);
    look.altRoofDark = QColor(170, 60, 90);
    look.flags[0] = QColor(240, 70, 80);
    look.flags[1] = QColor(255, 200, 50);
    look.flags[2] = QColor(250, 140, 60);
    look.door = QColor(160, 100, 60);
    look.light = 1.0;
    CastleLayer castle = renderCastle(classicCastle(), look, QPointF(470, 410), 0.78, 31,
                                      QColor(255, 200, 170), 0.12);
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(0, 0, castle.image);
    // This band runs from 400 to 436 and veils the foot of the castle at 410, which hides how the
    // walls meet the hill.
    mist(p, 418, 18, QColor(255, 246, 240), 0.55);

    const Curve near = waves(430, 16, 104, 2, 0.5, 1.2);
    const QPainterPath meadow = ridge(near);
    fillVertical(p, meadow, QColor(150, 205, 110), QColor(84, 160, 70));
    // The road starts 10 below the picture, so that its blunt end is out of sight, and leads to x
    // = 470, where the castle has its gate.
    const QPainterPath path = road(QPointF(400, H + 10), QPointF(470, 428), 150, 34, 70);
    drawRoad(p, path, QColor(232, 206, 160), 105);
    // Cutting the road out of the meadow keeps blades and flowers from growing on it, as both are
    // drawn after the road.
    grass(p, meadow.subtracted(path), QColor(110, 180, 85), 106, 3500, 3, 11);
    flowers(p, meadow.subtracted(path),
            {QColor(255, 255, 255), QColor(255, 220, 80), QColor(250, 160, 200), QColor(190, 170, 250)}, 107, 260,
            0.8, 5.5);
    // The line of the fence lies 34 below the top of the meadow at the left and 49.6 at the right,
    // so the fence comes slightly towards the viewer.
    fence(p, 560, 690, [&](double x) { return near(x) + 34 + (x - 560) * 0.12; }, 24, QColor(236, 214, 170));
    roundTree(p, 90, 500, 120, QColor(96, 170, 80), 108);
    roundTree(p, 730, 520, 140, QColor(90, 160, 80), 109);
    for (int i = 0; i < 3; ++i)
        bird(p, 560 + i * 26, 150 + (i % 2) * 12, 7, QColor(90, 80, 110));
    p.end();
    finish(img, 1, 0.22);
    return img;
}

QImage sunnyDay()
{
    QImage img = newLayer(W, H, kSchaal);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    sky(p, {{0, QColor(56, 140, 232)}, {0.45, QColor(130, 196, 248)}, {0.7, QColor(200, 232, 252)}});
    // The rays start at 50 from the centre and the disc drawn next has a radius of 38; its halo
    // then softens the bases of the rays.
    sunRays(p, QPointF(690, 78), 50, 170, 14, QColor(255, 250, 200));
    sun(p, QPointF(690, 78), 38, QColor(255, 224, 70), QColor(255, 250, 200));
    p.end();
    cloud(img, QPointF(160, 90), 210, 21, Qt::white, QColor(205, 220, 240));
    cloud(img, QPointF(470, 140), 160, 22, Qt::white, QColor(205, 220, 240));
    cloud(img, QPointF(760, 230), 120, 23, Qt::white, QColor(205, 220, 240));
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);

    const Curve far = waves(350, 30, 201, 3, 0.8, 2.0);
    fillVertical(p, ridge(far), QColor(130, 190, 150), QColor(150, 200, 140));
    // Patchwork of fields on the middle hill.
    const Curve mid = waves(400, 26, 202, 2, 0.6, 1.5);
    const QPainterPath midHill = ridge(mid);
    fillVertical(p, midHill, QColor(140, 200, 90), QColor(110, 180, 70));
    p.save();
    // The strips below start at y = 360, above the highest point the hill can have (374), and are
    // cut to the hill's shape by this clip.
    p.setClipPath(midHill);
    const QColor fieldCols[] = {QColor(240, 215, 90), QColor(170, 215, 90), QColor(120, 185, 70),
                                QColor(220, 235, 120)};
    Rng fr(203);
    // Nine strips fan out towards the viewer: the shift at the bottom is 70 * (i - 4) / 4, so -70
    // for the first, 0 for the middle one and 70 for the last. The random offset keeps the borders
    // from being evenly spaced.
    for (int i = 0; i < 9; ++i) {
        QPainterPath f;
        const double x0 = -40 + i * 100 + fr.range(-10, 10);
        f.moveTo(x0, 360);
        f.lineTo(x0 + 95, 360);
        f.lineTo(x0 + 95 + 70 * ((i - 4) / 4.0), H);
        f.lineTo(x0 + 70 * ((i - 4) / 4.0) - 10, H);
        f.closeSubpath();
        p.setPen(QPen(QColor(90, 150, 60), 2));
        p.setBrush(fieldCols[i % 4]);
        p.drawPath(f);
        p.setPen(QPen(alpha(shade(fieldCols[i % 4], 0.8), 0.5), 1));
        // Five furrows per field, 16 apart, with the same lean as the field's borders.
        for (int k = 1; k < 6; ++k)
            p.drawLine(QPointF(x0 + k * 16, 360), QPointF(x0 + k * 16 + 70 * ((i - 4) / 4.0), H));
    }
    p.restore();
    groundShadow(p, QPointF(380, 418), 400, 40, 0.35);
    p.end();

    Look look;
    look.stoneLight = QColor(252, 248, 238);
    look.stoneDark = QColor(196, 186, 176);
    look.roofLight = QColor(246, 96, 80);
    look.roofDark = QColor(176, 40, 44);
    look.altRoofLight = QColor(250, 170, 60);
    look.altRoofDark = QColor(200, 100, 30);
    look.flags[0] = QColor(60, 120, 240);
    look.flags[1] = QColor(255, 215, 40);
    look.flags[2] = QColor(70, 190, 90);
    look.door = QColor(150, 90, 50);
    // The sun stands at the right in this scene, so the castle is lit from there and its flags fly
    // to the left. The trees in the meadow get the same -1.
    look.light = -1.0;
    CastleLayer castle = renderCastle(wideCastle(), look, QPointF(380, 418), 0.82, 32);
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(0, 0, castle.image);

    const Curve near = waves(440, 14, 204, 2, 0.5, 1.2);
    const QPainterPath meadow = ridge(near);
    fillVertical(p, meadow, QColor(130, 210, 80), QColor(70, 160, 50));
    const QPainterPath path = road(QPointF(300, H + 10), QPointF(380, 436), 160, 36, -60);
    drawRoad(p, path, QColor(240, 215, 160), 205);
    grass(p, meadow.subtracted(path), QColor(100, 185, 70), 206, 3600, 3, 12);
    flowers(p, meadow.subtracted(path),
            {QColor(240, 50, 60), QColor(255, 220, 40), QColor(180, 90, 230), QColor(255, 255, 255),
             QColor(255, 140, 40)},
            207, 320, 1.0, 6.5);
    roundTree(p, 690, 470, 130, QColor(80, 170, 60), 208, -1.0);
    roundTree(p, 770, 500, 100, QColor(90, 175, 60), 209, -1.0, QColor(230, 50, 50));
    roundTree(p, 40, 480, 90, QColor(80, 165, 60), 210, -1.0);
    // Two butterflies.
    for (int i = 0; i < 2; ++i) {
        // The second butterfly is 60 further right and 30 higher. The wings come in pairs around b
        // and the body is drawn last, over the place where they meet.
        const QPointF b(560 + i * 60, 470 - i * 30);
        const QColor c = i ? QColor(255, 170, 40) : QColor(240, 90, 200);
        p.setPen(QPen(shade(c, 0.5), 0.8));
        p.setBrush(c);
        p.drawEllipse(b + QPointF(-5, -3), 5, 4);
        p.drawEllipse(b + QPointF(5, -3), 5, 4);
        p.drawEllipse(b + QPointF(-3.5, 3), 3.5, 3);
        p.drawEllipse(b + QPointF(3.5, 3), 3.5, 3);
        p.setBrush(QColor(60, 40, 40));
        p.drawRoundedRect(QRectF(b.x() - 1, b.y() - 5, 2, 10), 1, 1);
    }
    p.end();
    finish(img, 2, 0.18);
    return img;
}

QImage sunset()
{
    QImage img = newLayer(W, H, kSchaal);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    sky(p, {{0, QColor(84, 64, 150)}, {0.3, QColor(196, 96, 150)}, {0.52, QColor(250, 140, 100)},
            {0.68, QColor(255, 200, 110)}, {0.8, QColor(255, 226, 150)}});
    // The disc reaches down to 418, while the far hill drawn later has its top between 340 and
    // 400; the sun thus ends up partly behind the hill.
    sun(p, QPointF(590, 360), 58, QColor(255, 220, 120), QColor(255, 180, 90));
    p.end();
    // Long thin evening clouds, lit from below.
    Rng cr(301);
    // Each strip of cloud has its own layer, because blur() works on a whole image. The scene's
    // painter has ended just before this loop, since cp opens on the same picture in every round.
    for (int i = 0; i < 6; ++i) {
        QImage layer = newLayer(W, H, kSchaal);
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        // The strips are 38 apart and move at most 10 up or down, so they keep their order and
        // leave some sky between them.
        const double y = 70 + i * 38 + cr.range(-10, 10);
        const double x = cr.range(-50, W - 200);
        const double w = cr.range(180, 360);
        QLinearGradient g(0, y - 8, 0, y + 8);
        g.setColorAt(0, QColor(170, 90, 150));
        g.setColorAt(1, QColor(255, 170, 130));
        lp.setBrush(g);
        lp.setPen(Qt::NoPen);
        lp.drawRoundedRect(QRectF(x, y - 7, w, 14), 7, 7);
        lp.drawRoundedRect(QRectF(x + w * 0.2, y - 14, w * 0.4, 14), 7, 7);
        lp.end();
        blur(layer, 3);
        QPainter cp(&img);
        cp.setOpacity(0.8);
        cp.drawImage(0, 0, layer);
    }
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const Curve far = waves(370, 30, 302, 3, 1.0, 2.2);
    fillVertical(p, ridge(far), QColor(200, 120, 150), QColor(200, 130, 140));
    mist(p, 382, 16, QColor(255, 190, 150), 0.6);
    const Curve mid = waves(405, 20, 303, 2, 0.7, 1.6);
    const QPainterPath midHill = ridge(mid);
    fillVertical(p, midHill, QColor(160, 100, 130), QColor(140, 90, 120));
    for (int i = 0; i < 6; ++i)
        pineTree(p, 620 + i * 28, mid(620 + i * 28) + 4, 40 + (i % 3) * 8, QColor(110, 80, 120), false, -1);
    groundShadow(p, QPointF(330, 430), 380, 40, 0.35);
    p.end();

    Look look;
    look.stoneLight = QColor(250, 214, 170);
    look.stoneDark = QColor(200, 140, 120);
    look.roofLight = QColor(176, 96, 200);
    look.roofDark = QColor(100, 44, 130);
    look.altRoofLight = QColor(240, 110, 130);
    look.altRoofDark = QColor(160, 50, 90);
    look.flags[0] = QColor(255, 220, 60);
    look.flags[1] = QColor(70, 200, 220);
    look.flags[2] = QColor(255, 110, 90);
    look.door = QColor(140, 80, 60);
    look.lit = true;
    look.light = -1.0;
    CastleLayer castle = renderCastle(tallLeftCastle(), look, QPointF(320, 428), 0.86, 33,
                                      QColor(255, 140, 90), 0.16);
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(0, 0, castle.image);
    // Has to follow the castle's image, and goes before the meadow, so that the foreground lies
    // over any glow that reaches down to it.
    drawLights(p, castle.lit, 1.6);

    const Curve near = waves(446, 16, 304, 2, 0.5, 1.2);
    const QPainterPath meadow = ridge(near);
    fillVertical(p, meadow, QColor(190, 150, 90), QColor(120, 100, 80));
    const QPainterPath path = road(QPointF(380, H + 10), QPointF(303, 440), 150, 34, 80);
    drawRoad(p, path, QColor(236, 180, 130), 305);
    grass(p, meadow.subtracted(path), QColor(176, 140, 80), 306, 3200, 3, 12);
    flowers(p, meadow.subtracted(path), {QColor(255, 200, 90), QColor(255, 120, 120), QColor(250, 230, 200)}, 307,
            180, 0.8, 5);
    roundTree(p, 720, 520, 150, QColor(130, 130, 70), 308, -1.0);
    roundTree(p, 60, 500, 110, QColor(120, 125, 70), 309, -1.0);
    // The distance from the middle bird sets the height: 220, 210, 200, 210, 220, which makes a
    // flock in the shape of an arrowhead.
    for (int i = 0; i < 5; ++i)
        bird(p, 470 + i * 24 + (i % 2) * 6, 200 + std::abs(i - 2) * 10, 7, QColor(80, 50, 90));
    p.end();
    finish(img, 3, 0.25);
    return img;
}

// Everything is measured from the three radii, so the figure scales as one. With its hat it is
// about 1.4 times s tall: 183 for the 130 that snowy() asks for.
void snowman(QPainter &p, double x, double ground, double s)
{
    const QColor snowLight(255, 255, 255), snowShade(200, 214, 240);
    const double r1 = s * 0.3, r2 = s * 0.22, r3 = s * 0.16;
    // Each ball sinks a quarter of its own radius into the one below. For s = 130 on a ground of
    // 530 the centres are at 491, 430.6 and 386.4.
    const double y1 = ground - r1, y2 = y1 - r1 - r2 * 0.75, y3 = y2 - r2 - r3 * 0.75;
    // From the bottom up, so that each ball overlaps the one it rests on.
    for (auto [y, r] : {std::pair{y1, r1}, {y2, r2}, {y3, r3}}) {
        QRadialGradient g(QPointF(x - r * 0.35, y - r * 0.4), r * 1.4);
        g.setColorAt(0, snowLight);
        g.setColorAt(1, snowShade);
        p.setBrush(g);
        p.setPen(QPen(QColor(140, 160, 200), 1.3));
        p.drawEllipse(QPointF(x, y), r, r);
    }
    // Scarf, hat, face, buttons.
    p.setPen(QPen(QColor(150, 30, 40), 1));
    p.setBrush(QColor(230, 50, 60));
    p.drawRoundedRect(QRectF(x - r3 * 1.05, y3 + r3 * 0.65, r3 * 2.1, r3 * 0.45), 3, 3);
    p.drawRoundedRect(QRectF(x + r3 * 0.3, y3 + r3 * 0.8, r3 * 0.45, r3 * 1.3), 2, 2);
    p.setPen(QPen(QColor(20, 20, 30), 1));
    p.setBrush(QColor(50, 50, 70));
    p.drawRect(QRectF(x - r3 * 1.1, y3 - r3 * 0.85, r3 * 2.2, r3 * 0.22));
    p.drawRect(QRectF(x - r3 * 0.7, y3 - r3 * 1.9, r3 * 1.4, r3 * 1.1));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 40));
    p.drawEllipse(QPointF(x - r3 * 0.35, y3 - r3 * 0.2), r3 * 0.11, r3 * 0.11);
    p.drawEllipse(QPointF(x + r3 * 0.35, y3 - r3 * 0.2), r3 * 0.11, r3 * 0.11);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(x, y2 - r2 * 0.4 + i * r2 * 0.4), r2 * 0.08, r2 * 0.08);
    QPainterPath nose;
    nose.moveTo(x, y3 + r3 * 0.05);
    nose.lineTo(x + r3 * 0.8, y3 + r3 * 0.2);
    nose.lineTo(x, y3 + r3 * 0.3);
    p.setBrush(QColor(250, 140, 40));
    p.drawPath(nose);
    QPainterPath smile;
    smile.moveTo(x - r3 * 0.35, y3 + r3 * 0.42);
    smile.quadTo(x, y3 + r3 * 0.68, x + r3 * 0.35, y3 + r3 * 0.42);
    p.setPen(QPen(QColor(30, 30, 40), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(smile);
    // Twig arms.
    p.setPen(QPen(QColor(110, 70, 40), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(x - r2 * 0.9, y2), QPointF(x - r2 * 2.1, y2 - r2 * 0.9));
    p.drawLine(QPointF(x + r2 * 0.9, y2), QPointF(x + r2 * 2.1, y2 - r2 * 0.7));
}

QImage snowy()
{
    // The snow flag of the look puts snow on roofs, merlons and walls. The windows are lit as
    // well, since the lights are drawn after the castle's blue tint.
    QImage img = newLayer(W, H, kSchaal);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    sky(p, {{0, QColor(150, 186, 232)}, {0.4, QColor(200, 218, 244)}, {0.62, QColor(246, 226, 236)}});
    glow(p, QPointF(640, 150), 200, QColor(255, 250, 230), 0.6);
    p.end();
    cloud(img, QPointF(220, 100), 230, 41, QColor(250, 250, 255), QColor(200, 210, 235), 2.5, 0.9);
    cloud(img, QPointF(560, 60), 170, 42, QColor(250, 250, 255), QColor(200, 210, 235), 2.5, 0.9);
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const Curve far = waves(340, 40, 401, 3, 1.0, 2.6);
    fillVertical(p, ridge(far), QColor(226, 232, 250), QColor(196, 206, 236));
    for (int i = 0; i < 9; ++i)
        pineTree(p, 20 + i * 24, far(20 + i * 24) + 10, 34 + (i % 3) * 6, QColor(80, 130, 130), true);
    const Curve mid = waves(395, 24, 402, 2, 0.6, 1.6);
    fillVertical(p, ridge(mid), QColor(250, 252, 255), QColor(214, 224, 246));
    groundShadow(p, QPointF(430, 410), 380, 36, 0.25);
    p.end();

    Look look;
    look.stoneLight = QColor(232, 226, 246);
    look.stoneDark = QColor(156, 150, 190);
    look.roofLight = QColor(70, 190, 196);
    look.roofDark = QColor(26, 110, 140);
    look.altRoofLight = QColor(240, 120, 170);
    look.altRoofDark = QColor(170, 60, 120);
    look.flags[0] = QColor(240, 60, 80);
    look.flags[1] = QColor(255, 200, 40);
    look.flags[2] = QColor(130, 200, 80);
    look.door = QColor(150, 90, 60);
    look.snow = true;
    look.lit = true;
    look.light = 1.0;
    CastleLayer castle = renderCastle(classicCastle(), look, QPointF(430, 410), 0.8, 34, QColor(150, 170, 230),
                                      0.08);
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(0, 0, castle.image);
    drawLights(p, castle.lit, 1.3);

    const Curve near = waves(432, 14, 403, 2, 0.4, 1.0);
    const QPainterPath field = ridge(near);
    fillVertical(p, field, QColor(252, 253, 255), QColor(210, 222, 248));
    // The path is filled by hand and not with drawRoad(), which would scatter pebbles over the
    // snow.
    const QPainterPath path = road(QPointF(520, H + 10), QPointF(430, 428), 140, 30, -60);
    p.setBrush(QColor(226, 232, 250));
    p.setPen(QPen(QColor(196, 206, 236), 1.2));
    p.drawPath(path);
    // Blue shadows in the snow surface.
    Rng sr(404);
    p.save();
    p.setClipPath(field);
    for (int i = 0; i < 40; ++i) {
        const double y = sr.range(440, H);
        // The shadows widen from 30 at the top of the field to about 127 at the bottom edge, and
        // their pen thickens along with them, for depth.
        const double w = 30 + (y - 440) * 0.8;
        p.setPen(QPen(alpha(QColor(180, 196, 236), 0.45), 1.5 + (y - 440) / 60));
        // Qt counts arcs in sixteenths of a degree: this one starts at 20 and spans 140, the upper
        // part of a flat ellipse.
        p.drawArc(QRectF(sr.range(-40, W), y, w, w * 0.2), 20 * 16, 140 * 16);
    }
    p.restore();
    pineTree(p, 70, 520, 150, QColor(60, 130, 110), true);
    pineTree(p, 160, 470, 90, QColor(70, 140, 120), true);
    pineTree(p, 740, 510, 160, QColor(60, 130, 110), true);
    pineTree(p, 660, 460, 80, QColor(70, 140, 120), true);
    snowman(p, 250, 530, 130);
    p.end();

    // Falling snow: soft flakes in three sizes.
    QImage flakes = newLayer(W, H, kSchaal);
    QPainter fp(&flakes);
    fp.setRenderHint(QPainter::Antialiasing);
    fp.setPen(Qt::NoPen);
    Rng fr(405);
    for (int i = 0; i < 420; ++i) {
        // Every tenth flake is a large one, 42 of the 420, which makes those seem to fall close
        // by.
        const double r = i % 10 == 0 ? fr.range(2.6, 3.6) : fr.range(0.9, 2.2);
        fp.setBrush(alpha(Qt::white, fr.range(0.6, 0.95)));
        fp.drawEllipse(QPointF(fr.range(0, W), fr.range(0, H)), r, r);
    }
    fp.end();
    blur(flakes, 0.9);
    // The flakes come last of all, so that snow also falls in front of the castle, the trees and
    // the snowman.
    p.begin(&img);
    p.drawImage(0, 0, flakes);
    p.end();
    finish(img, 4, 0.16);
    return img;
}

QImage lake()
{
    // The height of the waterline. What lies above it must be complete before the mirror image is
    // taken further on; anything added to the landscape after that has no reflection.
    const double shore = 318;
    QImage img = newLayer(W, H, kSchaal);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    sky(p, {{0, QColor(70, 156, 226)}, {0.35, QColor(150, 206, 240)}, {0.56, QColor(214, 240, 246)}});
    p.end();
    cloud(img, QPointF(180, 80), 190, 51, Qt::white, QColor(206, 224, 242));
    cloud(img, QPointF(640, 120), 220, 52, Qt::white, QColor(206, 224, 242));
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Mountains with snowy tops.
    Rng mr(501);
    // The first round makes the high range at the back, based at 278, the second a lower one in
    // front at 308.
    for (int layer = 0; layer < 2; ++layer) {
        QPainterPath m;
        m.moveTo(-20, shore);
        double x = -20;
        const double base = shore - 40 + layer * 30;
        while (x < W + 40) {
            const double w = mr.range(110, 190) * (layer ? 0.8 : 1.0);
            const double h = mr.range(90, 150) * (layer ? 0.6 : 1.0);
            m.lineTo(x + w * 0.5, base - h);
            m.lineTo(x + w, base);
            // Going on by 0.8 of the width lets the mountains stand closer together than their
            // full slopes would allow. The next peak still lies to the right, as half of the
            // narrowest mountain is more than a fifth of the widest.
            x += w * 0.8;
        }
        m.lineTo(W + 40, shore);
        m.closeSubpath();
        const QColor top = layer ? QColor(120, 160, 170) : QColor(150, 170, 210);
        fillVertical(p, m, top, shade(top, 1.15));
        if (layer == 0) {
            p.save();
            p.setClipPath(m);
            // The snow is all of the sky side above a wavering line about 100 over the base, and
            // the clip to the mountains leaves only their tops white. Only the range at the back
            // gets it.
            Noise n(502);
            QPainterPath snowCap;
            snowCap.moveTo(-20, 0);
            for (double sx = -20; sx <= W + 20; sx += 6)
                snowCap.lineTo(sx, base - 100 + 20 * n.value(sx / 30, 0.5));
            snowCap.lineTo(W + 20, 0);
            snowCap.closeSubpath();
            fillVertical(p, snowCap, QColor(255, 255, 255), QColor(220, 232, 250));
            p.restore();
        }
    }
    mist(p, shore - 30, 24, QColor(230, 246, 250), 0.6);
    // Far shore with a wood on it.
    const Curve bank = waves(shore - 6, 6, 503, 2, 1.0, 2.0);
    // The bank ends 4 below the waterline and not at the bottom of the picture; the water painted
    // later covers that last strip.
    fillVertical(p, ridge(bank, shore + 4), QColor(120, 180, 90), QColor(100, 160, 80));
    for (int i = 0; i < 14; ++i) {
        const double x = 20 + i * 22 + (i % 3) * 4;
        // Stops the wood where the castle's point of land begins. The tree with i = 10 stands at
        // 244 and is still planted, the next would come at 270, so there are 11 and not 14.
        if (x > 250)
            break;
        pineTree(p, x, bank(x) + 4, 40 + (i % 4) * 7, QColor(60, 130, 90), false);
    }
    for (int i = 0; i < 8; ++i)
        roundTree(p, 580 + i * 30, bank(580 + i * 30) + 4, 30 + (i % 3) * 7, QColor(90, 160, 80), 504 + i);
    p.end();

    Look look;
    look.stoneLight = QColor(252, 248, 240);
    look.stoneDark = QColor(190, 184, 186);
    look.roofLight = QColor(250, 140, 70);
    look.roofDark = QColor(190, 70, 40);
    look.altRoofLight = QColor(250, 200, 70);
    look.altRoofDark = QColor(200, 130, 30);
    look.flags[0] = QColor(230, 40, 70);
    look.flags[1] = QColor(40, 140, 220);
    look.flags[2] = QColor(250, 200, 40);
    look.door = QColor(150, 90, 50);
    look.light = 1.0;
    CastleLayer castle = renderCastle(tallLeftCastle(), look, QPointF(430, shore - 8), 0.66, 35);
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The castle stands on a grassy point that reaches into the lake.
    QPainterPath point;
    // The point is painted before the castle, whose foot at shore - 8 stands 5 below its flat top,
    // so the walls rise from the grass and not from its edge.
    point.moveTo(250, shore + 2);
    point.cubicTo(280, shore - 16, 320, shore - 14, 360, shore - 13);
    point.lineTo(520, shore - 13);
    point.cubicTo(560, shore - 14, 590, shore - 12, 620, shore + 2);
    point.closeSubpath();
    fillVertical(p, point, QColor(130, 196, 96), QColor(96, 160, 80));
    p.setPen(QPen(QColor(150, 140, 130), 1));
    p.setBrush(QColor(190, 184, 176));
    for (int i = 0; i < 9; ++i)
        p.drawEllipse(QPointF(290 + i * 36, shore - 1 + (i % 2)), 9 - (i % 3), 4);
    p.drawImage(0, 0, castle.image);
    p.end();

    // Water: the world above mirrored, softened, rippled and tinted.
    QImage mirrored = img.copy(0, 0, W * kSchaal, int(shore * kSchaal)).mirrored(false, true);
    // Row 0 of the flipped copy is the waterline and lower rows show higher parts of the
    // landscape. The copy had to be taken before the water is painted, as it should hold only what
    // stands above the shore.
    blur(mirrored, 1.2);
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient water(0, shore, 0, H);
    water.setColorAt(0, QColor(100, 180, 210));
    water.setColorAt(1, QColor(40, 120, 170));
    p.fillRect(QRectF(0, shore, W, H - shore), water);
    // Row by row of pixels; the mirror picture is addressed in its pixels.
    for (int rij = int(shore * kSchaal); rij < H * kSchaal; ++rij) {
        const double y = double(rij) / kSchaal;
        const double d = y - shore;
        // The reflection is read at 0.92 of the depth, which stretches it a little: 100 below the
        // shore shows what stands 92 above it.
        const int src = int(d * 0.92 * kSchaal);
        // A guard for a different shore. At 318 the lowest row asks for a height of about 223,
        // well within the copy; from about 268 or less the copy would run out before the picture
        // does.
        if (src >= mirrored.height())
            break;
        // Slides each row sideways along a wave whose own rhythm varies. The swing grows from 0.8
        // at the shore to about 5 at the bottom, as ripples look larger close by.
        const double shift = std::sin(d * 0.09 + std::sin(d * 0.023) * 2.0) * (0.8 + d * 0.018);
        // The reflection fades from 0.6 at the shore to about 0.13 at the bottom, where the colour
        // of the water takes over.
        p.setOpacity(std::max(0.0, 0.6 - d / 520.0));
        p.drawImage(QPointF(shift, y), mirrored, QRectF(0, src, W * kSchaal, 1));
    }
    // The opacity stays with the painter, so without this the glints and the bank would be as
    // faint as the last row.
    p.setOpacity(1);
    Rng wr(505);
    for (int i = 0; i < 160; ++i) {
        const double y = wr.range(shore + 4, H);
        const double d = (y - shore) / (H - shore);
        // Glints lengthen and thicken towards the viewer, up to 68 long at the bottom edge.
        const double w = 8 + d * 50 * wr.range(0.5, 1.2);
        p.setPen(QPen(alpha(Qt::white, wr.range(0.25, 0.6)), 0.8 + d * 1.5, Qt::SolidLine, Qt::RoundCap));
        const double x = wr.range(-20, W);
        p.drawLine(QPointF(x, y), QPointF(x + w, y));
    }
    // Grassy bank in the front corner with reeds and water lilies.
    QPainterPath frontBank;
    frontBank.moveTo(-10, 430);
    frontBank.cubicTo(90, 440, 170, 500, 300, H + 10);
    frontBank.lineTo(-10, H + 10);
    frontBank.closeSubpath();
    fillVertical(p, frontBank, QColor(130, 190, 90), QColor(80, 150, 60));
    grass(p, frontBank, QColor(100, 170, 70), 507, 900, 3, 10);
    flowers(p, frontBank, {QColor(255, 255, 255), QColor(255, 220, 60)}, 508, 40, 2, 4.5);
    Rng rr(506);
    for (int i = 0; i < 22; ++i) {
        const double x = rr.range(120, 290);
        // The foot of a reed follows the slope of the bank: 470 at x = 120 and 563.5 at x = 290,
        // plus up to 20 at random.
        const double base = 470 + (x - 120) * 0.55 + rr.range(0, 20);
        const double h = rr.range(90, 170);
        QPainterPath reed;
        reed.moveTo(x, base);
        reed.quadTo(x + rr.range(-8, 8), base - h * 0.5, x + rr.range(-14, 14), base - h);
        p.setPen(QPen(QColor(80, 140, 60), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(reed);
        if (i % 3 == 0) {
            // Every third reed carries a brown head at 82% of its length. Asking the path for the
            // point keeps the head on the stem however it bends.
            const QPointF tip = reed.pointAtPercent(0.82);
            p.setPen(QPen(QColor(90, 60, 40), 1));
            p.setBrush(QColor(140, 90, 50));
            p.drawRoundedRect(QRectF(tip.x() - 3, tip.y() - 12, 6, 22), 3, 3);
        }
    }
    for (int i = 0; i < 6; ++i) {
        const QPointF c(400 + i * 65 + rr.range(-10, 10), 480 + (i % 3) * 24);
        const double r = 14 + (i % 2) * 5;
        QPainterPath pad;
        pad.moveTo(c);
        // The leaf leaves out 30 degrees around its right side. Because the path starts in the
        // centre, the gap becomes a wedge, the notch of a water lily.
        pad.arcTo(QRectF(c.x() - r, c.y() - r * 0.4, 2 * r, r * 0.8), 15, 330);
        pad.closeSubpath();
        p.setPen(QPen(QColor(40, 110, 50), 1.2));
        p.setBrush(QColor(80, 170, 80));
        p.drawPath(pad);
        if (i % 2 == 0) {
            p.setBrush(QColor(255, 180, 210));
            p.setPen(QPen(QColor(210, 100, 150), 1));
            for (int k = 0; k < 5; ++k) {
                // Five petals spread around straight up, 0.45 radians apart, so the flower opens
                // like a fan. Every second leaf has one.
                const double a = -M_PI / 2 + (k - 2) * 0.45;
                p.drawEllipse(c + QPointF(std::cos(a) * 5, -4 + std::sin(a) * 3), 3.5, 5);
            }
            p.setBrush(QColor(255, 220, 80));
            p.drawEllipse(c + QPointF(0, -4), 2.5, 2);
        }
    }
    // A duck family.
    for (int i = 0; i < 3; ++i) {
        // One large duck and two at 0.6 of its size; all measures of body, head and beak are
        // multiplied by this.
        const double s = i == 0 ? 1.0 : 0.6;
        const QPointF d(560 - i * 40, 400 + i * 4);
        p.setPen(QPen(QColor(120, 90, 40), 1));
        p.setBrush(QColor(255, 220, 80));
        p.drawEllipse(d, 14 * s, 8 * s);
        p.drawEllipse(d + QPointF(-10 * s, -10 * s), 6.5 * s, 6.5 * s);
        p.setBrush(QColor(250, 150, 40));
        p.drawEllipse(d + QPointF(-17 * s, -9 * s), 3.5 * s, 2 * s);
        p.setBrush(QColor(30, 30, 30));
        p.setPen(Qt::NoPen);
        p.drawEllipse(d + QPointF(-11 * s, -12 * s), 1.2 * s, 1.2 * s);
        p.setPen(QPen(alpha(Qt::white, 0.7), 1));
        p.drawLine(d + QPointF(-16 * s, 8 * s), d + QPointF(16 * s, 8 * s));
    }
    p.end();
    finish(img, 5, 0.18);
    return img;
}

QImage onAHill()
{
    QImage img = newLayer(W, H, kSchaal);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    sky(p, {{0, QColor(90, 170, 240)}, {0.5, QColor(170, 220, 250)}, {0.7, QColor(220, 244, 250)}});
    // Rainbow behind the hill.
    const QPointF rc(400, 470);
    const QColor bands[] = {QColor(240, 70, 70), QColor(250, 150, 50), QColor(250, 230, 70), QColor(90, 200, 90),
                            QColor(70, 150, 240), QColor(140, 90, 220)};
    // The bow is painted at full strength on its own layer, blurred and then laid over the sky at
    // 0.55. Drawing the bands half transparent at once would show darker lines where they overlap.
    QImage bow = newLayer(W, H, kSchaal);
    QPainter bp(&bow);
    bp.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 6; ++i) {
        // The radii go from 370 to 305 in steps of 13 with a pen of 13.5, so neighbouring bands
        // overlap by half a unit and no sky shows between them.
        const double r = 370 - i * 13;
        bp.setPen(QPen(bands[i], 13.5, Qt::SolidLine, Qt::FlatCap));
        bp.drawArc(QRectF(rc.x() - r, rc.y() - r, 2 * r, 2 * r), 0, 180 * 16);
    }
    bp.end();
    blur(bow, 2.5);
    p.setOpacity(0.55);
    p.drawImage(0, 0, bow);
    // Set back so that the far hill, drawn by the same kind of calls, is not affected should the
    // painter be kept running here.
    p.setOpacity(1);
    p.end();
    cloud(img, QPointF(110, 130), 170, 61, Qt::white, QColor(210, 224, 244));
    cloud(img, QPointF(700, 90), 190, 62, Qt::white, QColor(210, 224, 244));
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);

    const Curve far = waves(420, 22, 601, 3, 1.0, 2.5);
    fillVertical(p, ridge(far), QColor(150, 200, 150), QColor(140, 190, 130));
    // The big hill itself.
    const Curve hillY = [](double x) {
        // The fourth power keeps the top broad and makes the sides fall steeply. The height is 330
        // at x = 400, about 360 at 505, 483 at 610 and nearly 540 at the edges.
        const double d = (x - 400) / 210.0;
        return 540 - 210 * std::exp(-d * d * d * d * 0.9 - d * d * 0.4);
    };
    const QPainterPath hill = ridge(hillY);
    QRadialGradient hg(QPointF(360, 280), 420);
    hg.setColorAt(0, QColor(170, 225, 110));
    hg.setColorAt(1, QColor(80, 160, 70));
    p.setBrush(hg);
    p.setPen(Qt::NoPen);
    p.drawPath(hill);
    grass(p, hill, QColor(120, 190, 80), 602, 3000, 2, 6);
    // Winding path up the hill.
    QPainterPath trail;
    trail.moveTo(470, H + 10);
    // Each curve starts where the last one ended, and the trail finishes at (400, 332), just on
    // the top of the hill, where the castle with its gate at x = 400 is placed over it.
    trail.cubicTo(560, 505, 300, 480, 330, 436);
    trail.cubicTo(360, 395, 520, 400, 470, 356);
    trail.cubicTo(440, 345, 400, 348, 400, 332);
    p.setBrush(Qt::NoBrush);
    // The same line is drawn at 16 in the dark colour and then at 12 in the light one, which
    // leaves an edge of 2 along the trail.
    p.setPen(QPen(QColor(200, 170, 120), 16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(trail);
    p.setPen(QPen(QColor(240, 218, 170), 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(trail);
    for (int i = 0; i < 8; ++i) {
        // Four trees on the left flank at 215 to 281 and four on the right at 570 to 630, so the
        // castle and the trail between them stay clear.
        const double x = i < 4 ? 215 + i * 22 : 490 + i * 20;
        roundTree(p, x, hillY(x) + 14, 34 + (i % 3) * 6, QColor(70, 150, 70), 603 + i);
    }
    groundShadow(p, QPointF(400, 332), 300, 26, 0.3);
    p.end();

    Look look;
    look.stoneLight = QColor(255, 226, 232);
    look.stoneDark = QColor(214, 160, 180);
    look.roofLight = QColor(170, 110, 230);
    look.roofDark = QColor(96, 50, 160);
    look.altRoofLight = QColor(90, 180, 240);
    look.altRoofDark = QColor(40, 100, 180);
    look.flags[0] = QColor(255, 210, 40);
    look.flags[1] = QColor(240, 70, 120);
    look.flags[2] = QColor(60, 200, 150);
    look.door = QColor(170, 100, 70);
    look.light = 1.0;
    CastleLayer castle = renderCastle(hillCastle(), look, QPointF(400, 334), 0.74, 36);
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(0, 0, castle.image);

    // Patchwork fields at the foot of the hill.
    const Curve foot = [](double x) { return 505 + 12 * std::sin(x / 120.0); };
    const QPainterPath lowland = ridge(foot);
    p.setBrush(QColor(110, 180, 70));
    // This plain green remains visible where the strips below do not meet: at the bottom edge the
    // first strip ends 38 before the second begins.
    p.drawPath(lowland);
    p.save();
    p.setClipPath(lowland);
    const QColor patch[] = {QColor(250, 220, 90), QColor(130, 200, 80), QColor(200, 230, 110), QColor(90, 170, 70),
                            QColor(240, 180, 80)};
    Rng pr(604);
    for (int i = 0; i < 12; ++i) {
        const double x0 = -60 + i * 78;
        QPainterPath f;
        f.moveTo(x0, 490);
        f.lineTo(x0 + 76, 490);
        // The right corner leans further out than the left one, 18 against 14 per step from the
        // middle, so the fields at the right widen towards the viewer and those at the left
        // narrow.
        f.lineTo(x0 + 76 + (i - 5.5) * 18, H);
        f.lineTo(x0 + (i - 5.5) * 14, H);
        f.closeSubpath();
        const QColor c = patch[pr.integer(0, 4)];
        p.setBrush(c);
        p.setPen(QPen(QColor(70, 130, 50), 3));
        p.drawPath(f);
        p.setPen(QPen(alpha(shade(c, 0.8), 0.5), 1));
        for (int k = 1; k < 5; ++k)
            p.drawLine(QPointF(x0 + k * 15, 490), QPointF(x0 + k * 15 + (i - 5.5) * 16, H));
    }
    p.restore();
    p.setPen(QPen(QColor(70, 140, 60), 1));
    // A row of bushes 21 apart follows the upper edge of the fields and hides the hard line
    // between them and the hill.
    for (int i = 0; i < 40; ++i) {
        const double x = i * 21;
        p.setBrush(QColor(80, 160, 70));
        p.drawEllipse(QPointF(x, foot(x) - 2), 11, 7);
    }
    // Sheep on the hillside.
    for (int i = 0; i < 4; ++i) {
        const double x = i < 2 ? 250 + i * 40 : 560 + i * 25;
        // The sheep stand 26 below the line of the hill, on the slope facing the viewer. Being
        // drawn after the fields, they stay visible where the two overlap.
        const double y = hillY(x) + 26;
        p.setPen(QPen(QColor(120, 120, 120), 1));
        p.setBrush(QColor(252, 252, 250));
        p.drawEllipse(QPointF(x, y), 9, 6);
        p.setBrush(QColor(60, 60, 70));
        p.drawEllipse(QPointF(x + (i % 2 ? -9 : 9), y - 2), 3.5, 3);
    }
    p.end();
    finish(img, 6, 0.18);
    return img;
}

// A star with four long points: eight corners 45 degrees apart, starting straight up, alternate
// between r and 0.28 of r. The glow goes first, because it would otherwise veil the star and
// change its brush.
void star(QPainter &p, QPointF c, double r, const QColor &col)
{
    QPainterPath s;
    for (int i = 0; i < 8; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 4;
        const double rr = i % 2 ? r * 0.28 : r;
        const QPointF q = c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
        if (i == 0)
            s.moveTo(q);
        else
            s.lineTo(q);
    }
    s.closeSubpath();
    glow(p, c, r * 2.2, col, 0.35);
    p.setBrush(col);
    p.setPen(Qt::NoPen);
    p.drawPath(s);
}

QImage starryEvening()
{
    QImage img = newLayer(W, H, kSchaal);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    sky(p, {{0, QColor(24, 30, 92)}, {0.35, QColor(56, 56, 150)}, {0.58, QColor(120, 90, 180)},
            {0.72, QColor(220, 140, 180)}});
    Rng sr(701);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 260; ++i) {
        // The power pulls the stars towards the top of the sky: a draw of 0.5 gives y = 146 and
        // not 180.
        const double y = std::pow(sr.uniform(), 1.3) * 360;
        const double r = sr.range(0.5, 1.5);
        // Stars fade towards the horizon. The factor is still 0.14 at y = 360, the lowest they
        // come, so the alpha does not reach zero or turn negative.
        p.setBrush(alpha(QColor(255, 250, 230), sr.range(0.5, 1.0) * (1 - y / 420)));
        p.drawEllipse(QPointF(sr.range(0, W), y), r, r);
    }
    for (int i = 0; i < 14; ++i)
        star(p, QPointF(sr.range(20, W - 20), sr.range(15, 250)), sr.range(4, 8), QColor(255, 240, 160));
    // A shooting star.
    QLinearGradient tail(520, 60, 640, 20);
    // The trail is brightest at the star's head and has vanished at its other end. The star drawn
    // afterwards covers the blunt start of the line.
    tail.setColorAt(0, alpha(Qt::white, 0.9));
    tail.setColorAt(1, alpha(Qt::white, 0));
    p.setPen(QPen(QBrush(tail), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(520, 60), QPointF(640, 20));
    star(p, QPointF(520, 60), 6, QColor(255, 255, 230));
    // Friendly crescent moon.
    const QPointF mc(150, 110);
    glow(p, mc, 150, QColor(255, 240, 190), 0.45);
    QPainterPath moon;
    moon.addEllipse(mc, 46, 46);
    QPainterPath bite;
    bite.addEllipse(mc + QPointF(24, -14), 42, 42);
    // Taking a slightly smaller disc, moved up and to the right, out of the full one leaves the
    // crescent, open at the upper right.
    moon = moon.subtracted(bite);
    QRadialGradient mg(mc - QPointF(20, 0), 60);
    mg.setColorAt(0, QColor(255, 252, 220));
    mg.setColorAt(1, QColor(255, 220, 120));
    p.setBrush(mg);
    p.drawPath(moon);
    p.end();
    cloud(img, QPointF(680, 190), 170, 71, QColor(150, 120, 200), QColor(90, 70, 150), 2.5, 0.7);

    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const Curve far = waves(360, 34, 702, 3, 1.0, 2.4);
    fillVertical(p, ridge(far), QColor(80, 70, 150), QColor(70, 70, 130));
    // Lights of a village far away.
    Rng vr(703);
    for (int i = 0; i < 14; ++i) {
        const double x = vr.range(560, 780);
        // The lights lie 8 to 20 below the top of the far hill. They come before the nearer hill,
        // which may cover some of them.
        glow(p, QPointF(x, far(x) + vr.range(8, 20)), 5, QColor(255, 220, 120), 0.9);
    }
    const Curve mid = waves(410, 22, 704, 2, 0.6, 1.6);
    const QPainterPath midHill = ridge(mid);
    fillVertical(p, midHill, QColor(50, 100, 120), QColor(40, 80, 100));
    for (int i = 0; i < 6; ++i)
        pineTree(p, 20 + i * 26, mid(20 + i * 26) + 6, 40 + (i % 3) * 10, QColor(40, 90, 100), false);
    p.end();

    Look look;
    look.stoneLight = QColor(214, 214, 246);
    look.stoneDark = QColor(130, 130, 190);
    look.roofLight = QColor(110, 120, 240);
    look.roofDark = QColor(50, 50, 150);
    look.altRoofLight = QColor(220, 110, 200);
    look.altRoofDark = QColor(130, 50, 130);
    look.flags[0] = QColor(255, 210, 60);
    look.flags[1] = QColor(255, 120, 150);
    look.flags[2] = QColor(120, 230, 200);
    look.door = QColor(130, 80, 60);
    look.lit = true;
    look.light = 1.0;
    CastleLayer castle = renderCastle(wideCastle(), look, QPointF(440, 424), 0.8, 37, QColor(60, 60, 150), 0.18);
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(0, 0, castle.image);
    // The widest glow of the three lit scenes, 1.8 against 1.6 at sunset and 1.3 in the snow, as
    // this one is the darkest.
    drawLights(p, castle.lit, 1.8);

    const Curve near = waves(446, 14, 705, 2, 0.4, 1.0);
    const QPainterPath meadow = ridge(near);
    fillVertical(p, meadow, QColor(56, 110, 100), QColor(30, 70, 80));
    const QPainterPath path = road(QPointF(520, H + 10), QPointF(440, 440), 150, 34, -50);
    drawRoad(p, path, QColor(150, 140, 170), 706);
    grass(p, meadow.subtracted(path), QColor(60, 120, 100), 707, 3000, 3, 12);
    flowers(p, meadow.subtracted(path), {QColor(200, 200, 255), QColor(255, 200, 230)}, 708, 120, 0.8, 4);
    // Lanterns along the road.
    for (int i = 0; i < 3; ++i) {
        const double t = 0.25 + i * 0.25;
        // The first half of the road's outline is its left edge, from the bottom up, so 12.5%, 25%
        // and 37.5% of the whole lie along that edge.
        const QPointF a = path.pointAtPercent(t * 0.5);
        // The posts stand beside the road, 40 to 20 left of its edge, closer as the road narrows.
        // Their scale s shrinks likewise: 1.15, 0.9 and 0.65.
        const double x = a.x() - 50 + t * 40;
        const double y = a.y();
        const double s = 1.4 - t;
        p.setPen(QPen(QColor(40, 40, 60), 2 * s));
        p.drawLine(QPointF(x, y), QPointF(x, y - 50 * s));
        glow(p, QPointF(x, y - 54 * s), 34 * s, QColor(255, 220, 120), 0.7);
        p.setPen(QPen(QColor(60, 50, 40), 1.2));
        p.setBrush(QColor(255, 230, 140));
        p.drawRoundedRect(QRectF(x - 5 * s, y - 62 * s, 10 * s, 14 * s), 2, 2);
    }
    // Fireflies.
    Rng ff(709);
    for (int i = 0; i < 40; ++i) {
        const QPointF f(ff.range(0, W), ff.range(430, H - 10));
        // The glow leaves its gradient in the painter, so the bright dot needs its own brush
        // afterwards.
        glow(p, f, ff.range(5, 9), QColor(230, 255, 120), 0.9);
        p.setBrush(QColor(250, 255, 200));
        p.setPen(Qt::NoPen);
        p.drawEllipse(f, 1.3, 1.3);
    }
    p.end();
    finish(img, 7, 0.22);
    return img;
}

} // namespace

// Paints the picture anew on every call and keeps none of them. Indexes 0 to 5 have their own
// scene; 6 and any other number, negative ones included, give the starry evening, so there is no
// invalid index.
QImage castlePicture(int index)
{
    switch (index) {
    case 0: return morning();
    case 1: return sunnyDay();
    case 2: return sunset();
    case 3: return snowy();
    case 4: return lake();
    case 5: return onAHill();
    default: return starryEvening();
    }
}

} // namespace gb
