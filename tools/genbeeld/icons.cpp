// Toolbar icons, marks, the DORVEX logo, the hand cursor and the program
// icon.  Everything is drawn as vectors in a fixed design grid and rendered
// straight at the target size, so the @2x files are true redraws.

#include "paint.h"
#include "pictures.h"

#include <QDir>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>

#include <cmath>
#include <functional>

namespace gb {
namespace {

using Drawing = std::function<void(QPainter &)>;

QImage render(int width, int height, double designWidth, const Drawing &draw)
{
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double s = width / designWidth;
    p.scale(s, s);
    draw(p);
    return img;
}

QPen outlinePen(const QColor &c, double w)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Bold glyph outline centred on a point; text as a path stays sharp at any size.
QPainterPath glyphs(const QString &text, double pixelSize, QPointF centre, const QString &family = QStringLiteral("DejaVu Sans"))
{
    QFont f(family);
    // The text is built at a fixed 100 pixels and then scaled as a path, so a pixelSize of 28
    // gives a factor of 0.28. Fractional sizes such as 8.88 work too, which setPixelSize cannot
    // take.
    f.setPixelSize(100);
    f.setBold(true);
    QPainterPath path;
    path.addText(0, 0, f, text);
    const double k = pixelSize / 100.0;
    QTransform t;
    t.scale(k, k);
    path = t.map(path);
    // The box encloses the visible ink, not the baseline or the advance width, so a question mark
    // and a low letter such as u are both centred by what the eye sees.
    const QRectF b = path.boundingRect();
    path.translate(centre - b.center());
    return path;
}

// Turns an open line into a closed shape, so that it can have a gradient inside and a pen outline
// around it. simplified() merges overlapping parts; without it the outline of the cross would also
// run through its middle.
QPainterPath thick(const QPainterPath &line, double width)
{
    QPainterPathStroker s;
    s.setWidth(width);
    s.setCapStyle(Qt::RoundCap);
    s.setJoinStyle(Qt::RoundJoin);
    return s.createStroke(line).simplified();
}

void glossyDisc(QPainter &p, QPointF c, double r, const QColor &light, const QColor &dark, const QColor &rim)
{
    // The light spot sits up and left of the centre. For centre (21, 21) and r 18.5 the gradient
    // starts near (14.5, 12.7) and is fully dark after 27.75 units, close to the lower right rim.
    // The disc leaves no pen and the shine brush behind, so callers set their own before drawing
    // on it.
    QRadialGradient g(c + QPointF(-r * 0.35, -r * 0.45), r * 1.5);
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    p.setBrush(g);
    p.setPen(outlinePen(rim, 2.0));
    p.drawEllipse(c, r, r);
    // Soft shine across the top.
    QLinearGradient shine(0, c.y() - r, 0, c.y());
    shine.setColorAt(0, alpha(Qt::white, 0.55));
    shine.setColorAt(1, alpha(Qt::white, 0.0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(QRectF(c.x() - r * 0.68, c.y() - r * 0.9, r * 1.36, r * 0.85));
}

// ---------------------------------------------------------------- toolbar (42 grid)

void drawInfo(QPainter &p)
{
    glossyDisc(p, QPointF(21, 21), 18.5, QColor(120, 190, 255), QColor(25, 95, 210), QColor(15, 55, 140));
    QPainterPath i;
    i.addEllipse(QPointF(21, 12), 3.4, 3.4);
    i.addRoundedRect(QRectF(17.8, 17.2, 6.4, 15.2), 2.4, 2.4);
    i.setFillRule(Qt::WindingFill);
    p.setPen(outlinePen(QColor(15, 55, 140, 160), 1.2));
    p.setBrush(Qt::white);
    p.drawPath(i.simplified());
}

void drawHelp(QPainter &p)
{
    glossyDisc(p, QPointF(21, 21), 18.5, QColor(140, 230, 110), QColor(30, 150, 60), QColor(20, 95, 40));
    const QPainterPath q = glyphs(QStringLiteral("?"), 28, QPointF(21, 21.5));
    p.setPen(outlinePen(QColor(20, 95, 40, 170), 1.2));
    p.setBrush(Qt::white);
    p.drawPath(q);
}

// A QTransform applies its last call first, so the ellipse turns about its own centre at the
// origin and only then moves to c. Swapping the two calls would swing the head away from c. With y
// running downwards, minus 22 degrees lifts the right end.
QPainterPath noteHead(QPointF c, double rx, double ry)
{
    QPainterPath h;
    h.addEllipse(QPointF(0, 0), rx, ry);
    QTransform t;
    t.translate(c.x(), c.y());
    t.rotate(-22);
    return t.map(h);
}

void drawMusic(QPainter &p)
{
    const QColor ink(35, 35, 80);
    // Speaker.
    QPainterPath speaker;
    speaker.moveTo(2.5, 16.5);
    speaker.lineTo(8.5, 16.5);
    speaker.lineTo(16.5, 9.5);
    speaker.lineTo(16.5, 34.5);
    speaker.lineTo(8.5, 27.5);
    speaker.lineTo(2.5, 27.5);
    speaker.closeSubpath();
    QLinearGradient sg(0, 9, 0, 35);
    sg.setColorAt(0, QColor(235, 240, 250));
    sg.setColorAt(1, QColor(140, 155, 190));
    p.setBrush(sg);
    p.setPen(outlinePen(ink, 2.0));
    p.drawPath(speaker);
    // Two beamed eighth notes.
    QPainterPath note;
    // Winding fill keeps overlaps solid, where the default odd-even rule would punch holes at the
    // crossings of head, stem and beam. simplified() then fuses the parts into one contour, so the
    // pen draws no hidden edges.
    note.setFillRule(Qt::WindingFill);
    note.addPath(noteHead(QPointF(24.5, 33), 4.6, 3.4));
    note.addPath(noteHead(QPointF(35.0, 30), 4.6, 3.4));
    note.addRect(QRectF(27.2, 10.5, 2.6, 22));
    note.addRect(QRectF(37.7, 7.5, 2.6, 22));
    QPainterPath beam;
    // The beam runs from the left edge of the first stem at 27.2 to the right edge of the second
    // at 37.7 + 2.6 = 40.3, so it has to follow when a stem moves.
    beam.moveTo(27.2, 10.2);
    beam.lineTo(40.3, 7.0);
    beam.lineTo(40.3, 12.5);
    beam.lineTo(27.2, 15.7);
    beam.closeSubpath();
    note.addPath(beam);
    note = note.simplified();
    QLinearGradient ng(20, 6, 40, 36);
    ng.setColorAt(0, QColor(200, 120, 255));
    ng.setColorAt(1, QColor(110, 40, 190));
    p.setPen(outlinePen(ink, 1.6));
    p.setBrush(ng);
    p.drawPath(note);
    // A sound wave between speaker and note.
    p.setBrush(Qt::NoBrush);
    p.setPen(outlinePen(QColor(60, 140, 230), 2.2));
    // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. Starting at -55
    // and spanning 110 gives a bow that bulges to the right, away from the speaker.
    p.drawArc(QRectF(12.5, 15.5, 8.5, 13), -55 * 16, 110 * 16);
}

void drawMusicChoice(QPainter &p)
{
    const QColor ink(35, 35, 80);
    // A card with three tunes to pick from.
    const QRectF card(2.5, 4.5, 28, 33);
    QLinearGradient cg(0, card.top(), 0, card.bottom());
    cg.setColorAt(0, QColor(255, 255, 255));
    cg.setColorAt(1, QColor(225, 232, 245));
    p.setBrush(cg);
    p.setPen(outlinePen(ink, 2.0));
    p.drawRoundedRect(card, 4, 4);
    // The chosen row is highlighted.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 90));
    p.drawRoundedRect(QRectF(5, 10, 23, 7.5), 2.5, 2.5);
    const QColor bullets[] = {QColor(235, 70, 70), QColor(60, 170, 80), QColor(50, 120, 230)};
    for (int i = 0; i < 3; ++i) {
        // The rows land at y 13.7, 22.2 and 30.7. The highlight above is centred on the first of
        // them by its own fixed numbers, so the two must be moved together.
        const double y = 13.7 + i * 8.5;
        p.setPen(outlinePen(ink, 1.0));
        p.setBrush(bullets[i]);
        p.drawEllipse(QPointF(9, y), 2.6, 2.6);
        p.setPen(outlinePen(QColor(70, 75, 110), 2.4));
        p.drawLine(QPointF(14, y), QPointF(i == 0 ? 25 : 22, y));
    }
    // A note in front of the card, with a white halo to keep it apart.
    QPainterPath note;
    note.setFillRule(Qt::WindingFill);
    note.addPath(noteHead(QPointF(32.5, 34), 5.0, 3.7));
    note.addRect(QRectF(35.6, 12, 2.7, 22));
    QPainterPath flag;
    flag.moveTo(35.6, 11.5);
    flag.cubicTo(38.5, 15.5, 43.5, 16.5, 40.5, 25);
    flag.cubicTo(40.5, 19.5, 38, 18.5, 35.6, 18.5);
    flag.closeSubpath();
    note.addPath(flag);
    note = note.simplified();
    // The halo has to come before the ink. This pen reaches 2.25 units outside the contour and the
    // later ink pen covers the inner 0.8, which leaves about 1.45 units of white around the note.
    p.setPen(outlinePen(Qt::white, 4.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(note);
    QLinearGradient ng(28, 10, 42, 38);
    ng.setColorAt(0, QColor(255, 180, 60));
    ng.setColorAt(1, QColor(230, 100, 20));
    p.setPen(outlinePen(ink, 1.6));
    p.setBrush(ng);
    p.drawPath(note);
}

void drawSettings(QPainter &p)
{
    const QPointF c(21, 21);
    const int teeth = 8;
    const double tip = 19.2, root = 14.6;
    QPolygonF poly;
    for (int i = 0; i < teeth; ++i) {
        // Each tooth takes a step of 45 degrees, 0.785 radians, and adds four points: root, tip,
        // tip, root. The foot spans 0.62 radians and the top 0.34, so the tooth tapers and about
        // 0.165 radians of root stay free between neighbours. With twelve teeth the step would be
        // 0.524 and the feet would overlap unless the offsets shrank too.
        const double a = 2 * M_PI * i / teeth;
        for (auto [r, da] : {std::pair{root, -0.31}, {tip, -0.17}, {tip, 0.17}, {root, 0.31}})
            poly << c + QPointF(std::cos(a + da) * r, std::sin(a + da) * r);
    }
    QPainterPath gear;
    gear.addPolygon(poly);
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, 5.6, 5.6);
    // Cutting the hole out of the path keeps it transparent and gives its rim the same outline as
    // the teeth.
    gear = gear.subtracted(hole);
    QRadialGradient g(c + QPointF(-6, -7), 26);
    g.setColorAt(0, QColor(200, 225, 250));
    g.setColorAt(1, QColor(70, 110, 170));
    p.setBrush(g);
    p.setPen(outlinePen(QColor(25, 45, 90), 2.0));
    p.drawPath(gear);
    p.setBrush(Qt::NoBrush);
    p.setPen(outlinePen(alpha(Qt::white, 0.55), 1.6));
    p.drawEllipse(c, 10.0, 10.0);
}

void drawQuit(QPainter &p)
{
    const QColor ink(50, 30, 30);
    // Door opening, the door swung open, and an arrow heading out.
    p.setPen(outlinePen(ink, 2.0));
    p.setBrush(QColor(70, 50, 60));
    p.drawRect(QRectF(4, 4, 20, 34));
    QPainterPath door;
    // The hinge side fills the frame from y 4 to 38, while the free edge runs from 8 to 41. That
    // drop makes the door seem to swing towards the viewer, and its width of 11 leaves part of the
    // 20 wide opening in sight for the arrow.
    door.moveTo(4, 4);
    door.lineTo(15, 8);
    door.lineTo(15, 41);
    door.lineTo(4, 38);
    door.closeSubpath();
    QLinearGradient dg(4, 0, 15, 0);
    dg.setColorAt(0, QColor(220, 150, 80));
    dg.setColorAt(1, QColor(160, 90, 40));
    p.setBrush(dg);
    p.drawPath(door);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 80));
    p.drawEllipse(QPointF(12.3, 23.5), 1.7, 1.9);
    QPainterPath arrow;
    arrow.moveTo(17, 17.5);
    arrow.lineTo(29, 17.5);
    arrow.lineTo(29, 10.5);
    arrow.lineTo(40.5, 21.5);
    arrow.lineTo(29, 32.5);
    arrow.lineTo(29, 25.5);
    arrow.lineTo(17, 25.5);
    arrow.closeSubpath();
    QLinearGradient ag(0, 10, 0, 33);
    ag.setColorAt(0, QColor(255, 110, 90));
    ag.setColorAt(1, QColor(200, 30, 30));
    p.setBrush(ag);
    p.setPen(outlinePen(QColor(110, 10, 10), 1.8));
    p.drawPath(arrow);
}

// ---------------------------------------------------------------- marks (32 grid)

void drawTick(QPainter &p)
{
    QPainterPath line;
    line.moveTo(5.5, 17);
    line.lineTo(12.5, 24.5);
    line.lineTo(26.5, 7);
    // The stroke reaches 3.2 units to each side and the pen adds 0.8, so the points of the line
    // must stay at least 4 units inside the grid. The point at x 26.5 thus reaches 30.5 of the 32.
    const QPainterPath shape = thick(line, 6.4);
    QLinearGradient g(0, 6, 0, 27);
    g.setColorAt(0, QColor(120, 225, 90));
    g.setColorAt(1, QColor(30, 150, 50));
    p.setBrush(g);
    p.setPen(outlinePen(QColor(15, 90, 30), 1.6));
    p.drawPath(shape);
}

void drawCross(QPainter &p)
{
    QPainterPath line;
    line.moveTo(7.5, 7.5);
    line.lineTo(24.5, 24.5);
    line.moveTo(24.5, 7.5);
    line.lineTo(7.5, 24.5);
    const QPainterPath shape = thick(line, 6.4);
    QLinearGradient g(0, 5, 0, 27);
    g.setColorAt(0, QColor(255, 110, 100));
    g.setColorAt(1, QColor(205, 30, 35));
    p.setBrush(g);
    p.setPen(outlinePen(QColor(120, 10, 15), 1.6));
    p.drawPath(shape);
}

// ---------------------------------------------------------------- logo (360 x 204 grid)

QPainterPath starPath(QPointF c, double outer, double inner, double rotation = 0)
{
    QPainterPath s;
    for (int i = 0; i < 10; ++i) {
        // The ten corners lie 36 degrees apart, in turn on the outer and the inner radius. Minus
        // 90 degrees puts the first tip at the top because y runs downwards. The rotation is in
        // radians: the -0.12 used by the emblem leans the star about 7 degrees to the left.
        const double a = -M_PI / 2 + rotation + i * M_PI / 5;
        const double r = i % 2 ? inner : outer;
        const QPointF q = c + QPointF(std::cos(a) * r, std::sin(a) * r);
        if (i == 0)
            s.moveTo(q);
        else
            s.lineTo(q);
    }
    s.closeSubpath();
    return s;
}

// Draws around the origin with the spine of the book at x 0, so the caller places and scales it
// through the painter. The transform is put back after the pencil, but pen and brush stay changed.
void drawEmblem(QPainter &p, const QColor &ink)
{
    // An open book, a pencil and a star.
    const QPointF b(0, 0);
    QPainterPath cover;
    cover.moveTo(b + QPointF(-62, -30));
    cover.quadTo(b + QPointF(-30, -42), b + QPointF(0, -30));
    cover.quadTo(b + QPointF(30, -42), b + QPointF(62, -30));
    cover.lineTo(b + QPointF(62, 26));
    cover.quadTo(b + QPointF(30, 16), b + QPointF(0, 30));
    cover.quadTo(b + QPointF(-30, 16), b + QPointF(-62, 26));
    cover.closeSubpath();
    QLinearGradient cg(0, b.y() - 40, 0, b.y() + 30);
    cg.setColorAt(0, QColor(70, 140, 240));
    cg.setColorAt(1, QColor(30, 80, 190));
    p.setBrush(cg);
    p.setPen(outlinePen(ink, 3));
    p.drawPath(cover);
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath page;
        page.moveTo(b + QPointF(0, -24));
        page.quadTo(b + QPointF(side * 26, -36), b + QPointF(side * 55, -26));
        page.lineTo(b + QPointF(side * 55, 19));
        page.quadTo(b + QPointF(side * 26, 10), b + QPointF(0, 23));
        page.closeSubpath();
        // The gradient runs outward from the spine on either side, so both pages are darkest at
        // the fold and nearly white a quarter of the way out, at 13.75 units.
        QLinearGradient pg(b.x(), 0, b.x() + side * 55, 0);
        pg.setColorAt(0, QColor(225, 225, 215));
        pg.setColorAt(0.25, QColor(255, 255, 250));
        pg.setColorAt(1, QColor(248, 246, 236));
        p.setBrush(pg);
        p.setPen(outlinePen(ink, 2.2));
        p.drawPath(page);
        p.setPen(outlinePen(QColor(170, 180, 210), 2.0));
        for (int k = 0; k < 4; ++k) {
            const double y = -18 + k * 9;
            p.drawLine(b + QPointF(side * 12, y + 1 - (k == 0 ? 0 : 0)), b + QPointF(side * (k == 3 ? 32 : 44), y - 2));
        }
    }
    // Pencil lying across the right page.
    p.save();
    p.translate(b + QPointF(26, -6));
    p.rotate(-38);
    // The pencil is laid out along the turned x axis: rubber from -49, metal band from -40, body
    // from -32 to 32, then wood up to the point at 51. The parts overlap, so their order matters:
    // the band has to cover the end of the rubber.
    const double len = 78, w = 13;
    QLinearGradient body(0, -w / 2, 0, w / 2);
    body.setColorAt(0, QColor(255, 225, 80));
    body.setColorAt(0.5, QColor(255, 195, 40));
    body.setColorAt(1, QColor(225, 150, 20));
    p.setPen(outlinePen(ink, 2.2));
    p.setBrush(QColor(245, 140, 160));
    p.drawRoundedRect(QRectF(-len / 2 - 10, -w / 2, 14, w), 4, 4);
    p.setBrush(QColor(190, 195, 210));
    p.drawRect(QRectF(-len / 2 - 1, -w / 2, 8, w));
    p.setBrush(body);
    p.drawRect(QRectF(-len / 2 + 7, -w / 2, len - 14, w));
    QPainterPath wood;
    wood.moveTo(len / 2 - 7, -w / 2);
    wood.lineTo(len / 2 + 12, 0);
    wood.lineTo(len / 2 - 7, w / 2);
    wood.closeSubpath();
    p.setBrush(QColor(245, 210, 160));
    p.drawPath(wood);
    QPainterPath lead;
    lead.moveTo(len / 2 + 5, -2.6);
    lead.lineTo(len / 2 + 12, 0);
    lead.lineTo(len / 2 + 5, 2.6);
    lead.closeSubpath();
    p.setBrush(ink);
    p.setPen(Qt::NoPen);
    p.drawPath(lead);
    p.restore();
    // Star.
    const QPainterPath star = starPath(QPointF(-88, -22), 24, 11, -0.12);
    QRadialGradient sg(QPointF(-94, -30), 30);
    sg.setColorAt(0, QColor(255, 245, 150));
    sg.setColorAt(1, QColor(255, 185, 20));
    p.setBrush(sg);
    p.setPen(outlinePen(QColor(190, 100, 10), 2.5));
    p.drawPath(star);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 230, 110));
    p.drawEllipse(QPointF(-60, -44), 3.5, 3.5);
    p.drawEllipse(QPointF(-112, 6), 2.5, 2.5);
}

void drawLogo(QPainter &p)
{
    const QColor ink(40, 45, 90);
    const QRectF card(3, 3, 354, 198);
    QLinearGradient bg(0, 0, 0, 204);
    bg.setColorAt(0, QColor(255, 253, 243));
    bg.setColorAt(1, QColor(232, 243, 255));
    p.setBrush(bg);
    p.setPen(outlinePen(QColor(190, 205, 235), 2.5));
    p.drawRoundedRect(card, 26, 26);
    // Confetti.
    const QColor confetti[] = {QColor(255, 200, 60), QColor(120, 200, 250), QColor(255, 140, 170), QColor(140, 220, 130)};
    // The fixed seed gives the same dots on every run and in both logo sizes, since each call
    // starts a new generator.
    Rng rng(77);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 16; ++i) {
        QPointF c(rng.range(18, 342), rng.range(14, 190));
        // Dots with x between 60 and 300 are dropped, which leaves confetti at the left and right
        // sides only. Both coordinates are already drawn by then, so a skipped dot does not shift
        // the later ones.
        if (c.x() > 60 && c.x() < 300 && c.y() > 8 && c.y() < 192)
            continue;
        p.setBrush(alpha(confetti[i % 4], 0.55));
        p.drawEllipse(c, 3.2, 3.2);
    }

    // Emblem on top, word mark below: reads well even when shrunk.
    p.save();
    // The spine lands right of the middle at 180, which partly makes up for the star and its dots
    // reaching further left than the pencil does right: the emblem spans about 87 to 250.
    p.translate(190, 58);
    p.scale(0.9, 0.9);
    drawEmblem(p, ink);
    p.restore();

    // Word mark: every letter its own colour, with a soft shadow.
    const QString word = QStringLiteral("DORVEX");
    // Indexed by letter position, so it needs at least as many colours as the word has letters,
    // here six.
    const QColor colours[] = {QColor(235, 60, 60), QColor(250, 140, 30), QColor(235, 175, 0),
                              QColor(50, 170, 70), QColor(40, 120, 230), QColor(150, 70, 210)};
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(100);
    f.setBold(true);
    QPainterPath full;
    full.addText(0, 0, f, word);
    const QRectF fb = full.boundingRect();
    const double targetW = 286;
    // The ink of the whole word is scaled to 286 units; a measured width of 440 would give 0.65.
    // Taking off fb.left() * k in the origin puts the left edge of the ink at 180 - 143 = 37, so
    // the side bearing of the first letter does not push the word off centre.
    const double k = targetW / fb.width();
    const QPointF origin(180 - targetW / 2 - fb.left() * k, 152);
    double x = 0;
    const QFontMetricsF fm(f);
    for (int i = 0; i < word.size(); ++i) {
        QPainterPath letter;
        // x counts in the unscaled 100 pixel font and is scaled together with the letter below.
        // Multiplying it by k here as well would shrink the spacing twice.
        letter.addText(x, 0, f, word.mid(i, 1));
        x += fm.horizontalAdvance(word.at(i));
        QTransform t;
        // Letters hop in turn: the first has its baseline at 150, the second at 154.
        t.translate(origin.x(), origin.y() + (i % 2 ? 2 : -2));
        t.scale(k, k);
        const QPainterPath l = t.map(letter);
        p.setPen(Qt::NoPen);
        p.setBrush(alpha(QColor(40, 45, 90), 0.25));
        p.drawPath(l.translated(2.5, 3.0));
        QLinearGradient lg(0, l.boundingRect().top(), 0, l.boundingRect().bottom());
        lg.setColorAt(0, shade(colours[i], 1.25));
        lg.setColorAt(1, colours[i]);
        p.setBrush(lg);
        p.setPen(outlinePen(shade(colours[i], 0.5), 2.4));
        p.drawPath(l);
    }
    const QPainterPath tag = glyphs(QStringLiteral("educatieve software"), 16, QPointF(180, 180),
                                    QStringLiteral("DejaVu Sans"));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 95, 140));
    p.drawPath(tag);
}

// ---------------------------------------------------------------- cursor (32 grid)

void drawHand(QPainter &p)
{
    QPainterPath hand;
    // Each finger starts at the x where its neighbour ends, and the palm overlaps them all from
    // below. Winding fill and simplified() make one silhouette of it, so the black pen follows
    // only the outside.
    hand.setFillRule(Qt::WindingFill);
    hand.addRoundedRect(QRectF(8.5, 1.0, 6.0, 19.0), 3.0, 3.0);     // index finger
    hand.addRoundedRect(QRectF(14.5, 10.5, 5.0, 11.0), 2.5, 2.5);   // middle
    hand.addRoundedRect(QRectF(19.5, 12.0, 4.8, 10.0), 2.4, 2.4);   // ring
    hand.addRoundedRect(QRectF(24.3, 14.0, 4.2, 9.0), 2.1, 2.1);    // little finger
    QPainterPath palm;
    palm.moveTo(8.5, 17);
    palm.lineTo(28.5, 18);
    palm.lineTo(28.5, 23);
    palm.cubicTo(28.5, 27.5, 26, 30.5, 23, 30.5);
    palm.lineTo(13.5, 30.5);
    palm.cubicTo(11, 30.5, 9.5, 29, 8.5, 27);
    palm.closeSubpath();
    hand.addPath(palm);
    QPainterPath thumb;
    // The thumb lies along the x axis with its joint near the origin, is turned 42 degrees
    // clockwise and then moved to the palm. Its far end at -9.5 lands near (3.4, 18.1), up and to
    // the left.
    thumb.addRoundedRect(QRectF(-9.5, -2.6, 11.5, 5.2), 2.6, 2.6);
    QTransform t;
    t.translate(10.5, 24.5);
    t.rotate(42);
    hand.addPath(t.map(thumb));
    hand = hand.simplified();
    p.setBrush(Qt::white);
    p.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(hand);
    // Creases between the folded fingers.
    p.setPen(QPen(Qt::black, 0.9, Qt::SolidLine, Qt::RoundCap));
    // Merging the shapes removed the edges between the fingers, so they are drawn again at the
    // shared x values 14.5, 19.5 and 24.3. Moving a finger means moving its crease.
    p.drawLine(QPointF(14.5, 12.5), QPointF(14.5, 18.0));
    p.drawLine(QPointF(19.5, 14.0), QPointF(19.5, 19.0));
    p.drawLine(QPointF(24.3, 15.5), QPointF(24.3, 20.0));
}

// ---------------------------------------------------------------- program icon

void tile(QPainter &p, QPointF centre, double size, double angle, const QColor &colour, const QString &letter,
          double outline, bool detail)
{
    p.save();
    p.translate(centre);
    p.rotate(angle);
    // Parts are placed around the centre of the tile as fractions of its size, so the same code
    // fits each of the three grids. For size 112 the corner radius is 22.4 and the slab lies 7.84
    // lower than the face.
    const QRectF r(-size / 2, -size / 2, size, size);
    const double radius = size * 0.2;
    const QColor ink = shade(colour, 0.45);
    // Tile thickness shows as a darker slab underneath.
    p.setPen(Qt::NoPen);
    if (detail) {
        p.setBrush(alpha(QColor(20, 20, 50), 0.3));
        p.drawRoundedRect(r.translated(size * 0.05, size * 0.1), radius, radius);
    }
    // This pen serves both the slab and the face. The face comes second and covers all but the
    // lower strip of the slab.
    p.setBrush(shade(colour, 0.7));
    p.setPen(outlinePen(ink, outline));
    p.drawRoundedRect(r.translated(0, size * 0.07), radius, radius);
    QLinearGradient g(0, r.top(), 0, r.bottom());
    g.setColorAt(0, shade(colour, 1.3));
    g.setColorAt(1, colour);
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
    if (detail) {
        p.setPen(Qt::NoPen);
        p.setBrush(alpha(Qt::white, 0.35));
        p.drawRoundedRect(QRectF(r.left() + size * 0.1, r.top() + size * 0.07, size * 0.8, size * 0.16),
                          size * 0.08, size * 0.08);
    }
    if (!letter.isEmpty()) {
        // Small tiles get a bigger letter without an outline, or it clogs up.
        const QPainterPath l = glyphs(letter, size * (detail ? 0.66 : 0.74), QPointF(0, size * 0.02));
        if (detail)
            p.setPen(outlinePen(ink, outline * 0.9));
        else
            p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(l);
    }
    p.restore();
}

// Small sizes get simpler designs instead of a shrunken large one. At 32 pixels the 48 grid is
// scaled by 2/3 and its 1.4 outline stays about 0.9 pixel wide; at 64 the 256 grid is scaled by
// 0.25 and a 6 unit outline becomes 1.5. Later tiles cover earlier ones, so the order of the calls
// sets the stacking.
QImage programIcon(int px)
{
    const QColor red(235, 65, 60), yellow(250, 180, 20), blue(45, 125, 235), green(60, 180, 80);
    if (px <= 16) {
        return render(px, px, 16, [&](QPainter &p) {
            tile(p, QPointF(11.5, 5.0), 8.0, 14, yellow, QString(), 0.8, false);
            tile(p, QPointF(7.0, 8.5), 12.0, 0, red, QStringLiteral("H"), 0.8, false);
        });
    }
    if (px <= 48) {
        return render(px, px, 48, [&](QPainter &p) {
            tile(p, QPointF(14.5, 14.5), 23, -8, red, QStringLiteral("H"), 1.4, false);
            tile(p, QPointF(34, 17), 22, 8, yellow, QStringLiteral("u"), 1.4, false);
            tile(p, QPointF(23, 33.5), 22, -3, blue, QStringLiteral("t"), 1.4, false);
        });
    }
    return render(px, px, 256, [&](QPainter &p) {
        tile(p, QPointF(205, 196), 58, 14, green, QStringLiteral("s"), 5, true);
        tile(p, QPointF(78, 78), 112, -10, red, QStringLiteral("H"), 6, true);
        tile(p, QPointF(180, 92), 104, 9, yellow, QStringLiteral("u"), 6, true);
        tile(p, QPointF(112, 178), 104, -4, blue, QStringLiteral("t"), 6, true);
    });
}

} // namespace

bool writeScreenPictures(const QString &dirPath)
{
    QDir().mkpath(dirPath);
    const QDir dir(dirPath);
    bool ok = true;
    // savePng stands before the && so that it runs even after an earlier failure: each picture is
    // still tried, and one failure is enough to make the result false.
    auto save = [&](const QString &name, const QImage &img) { ok = savePng(img, dir.filePath(name)) && ok; };

    const struct {
        const char *name;
        void (*draw)(QPainter &);
    } toolbar[] = {{"info", drawInfo},          {"muziek", drawMusic}, {"muziekkeuze", drawMusicChoice},
                   {"help", drawHelp},          {"instellen", drawSettings}, {"sluiten", drawQuit}};
    for (const auto &t : toolbar) {
        save(QStringLiteral("%1.png").arg(QLatin1String(t.name)), render(42, 42, 42, t.draw));
        // The same drawing on the same grid at twice the pixels. Qt picks the @2x file by its name
        // on high-density screens.
        save(QStringLiteral("%1@2x.png").arg(QLatin1String(t.name)), render(84, 84, 42, t.draw));
    }
    save(QStringLiteral("goed.png"), render(32, 32, 32, drawTick));
    save(QStringLiteral("goed@2x.png"), render(64, 64, 32, drawTick));
    save(QStringLiteral("fout.png"), render(32, 32, 32, drawCross));
    save(QStringLiteral("fout@2x.png"), render(64, 64, 32, drawCross));
    save(QStringLiteral("logo.png"), render(360, 204, 360, drawLogo));
    save(QStringLiteral("logo@2x.png"), render(720, 408, 360, drawLogo));
    save(QStringLiteral("hand.png"), render(32, 32, 32, drawHand));
    for (int px : {16, 32, 48, 64, 128, 256})
        save(QStringLiteral("icon-%1.png").arg(px), programIcon(px));
    return ok;
}

} // namespace gb
