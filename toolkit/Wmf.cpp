#include "toolkit/Wmf.h"

#include "base/DataBestand.h"
#include "base/Grenzen.h"
#include "toolkit/Toolkit.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

// libwmf comes last and stays in this file: its headers define U8, U16, U32, S16 and S32 as
// macros, which would rewrite any Qt header included after them.
#include <libwmf/api.h>
#include <libwmf/svg.h>
#undef U8
#undef U16
#undef U32
#undef S16
#undef S32

namespace Wmf {

namespace {

// libwmf, libwmflite and the libjpeg they link are opened for the farewell picture, the only
// metafile, and not with the game: they would otherwise be loaded and relocated at every start
// and held the whole game.
#define HUTSEL_WMF_FUNCTIES(X) \
    X(wmf_api_create)          \
    X(wmf_api_destroy)         \
    X(wmf_mem_open)            \
    X(wmf_scan)                \
    X(wmf_stream_create)       \
    X(wmf_display_size)        \
    X(wmf_play)                \
    X(wmf_stream_destroy)      \
    X(wmf_svg_function)

struct WmfBib {
#define HUTSEL_VELD(f) decltype(&::f) f = nullptr;
    HUTSEL_WMF_FUNCTIES(HUTSEL_VELD)
#undef HUTSEL_VELD
    QString fout;  // why it cannot be used, when it cannot
};

const WmfBib& Bib()
{
    static const WmfBib b = [] {
        WmfBib w;
        // Stays loaded: libwmf keeps its font tables for the next picture.
        void* bib = dlopen("libwmf-0.2.so.7", RTLD_NOW | RTLD_LOCAL);
        if (!bib) {
            w.fout = QStringLiteral("de metafile-tekenaar libwmf is er niet (%1)").arg(QString::fromLocal8Bit(dlerror()));
            return w;
        }
#define HUTSEL_ZOEK(f)                                            \
    w.f = reinterpret_cast<decltype(w.f)>(dlsym(bib, #f));        \
    if (!w.f && w.fout.isEmpty())                                 \
        w.fout = QStringLiteral("de metafile-tekenaar libwmf mist %1").arg(QLatin1String(#f));
        HUTSEL_WMF_FUNCTIES(HUTSEL_ZOEK)
#undef HUTSEL_ZOEK
        return w;
    }();
    return b;
}

QString Reden(wmf_error_t fout)
{
    switch (fout) {
    case wmf_E_InsMem:
        return QStringLiteral("te weinig geheugen");
    case wmf_E_BadFile:
    case wmf_E_BadFormat:
        return QStringLiteral("het is geen bruikbare Windows-metafile");
    case wmf_E_EOF:
        return QStringLiteral("de metafile houdt te vroeg op");
    default:
        return QStringLiteral("de metafile kan niet getekend worden");
    }
}

// libwmf reports its errors on a stream; we keep them in memory to add to our own message.
class Logboek {
public:
    Logboek() : stroom_(open_memstream(&tekst_, &lengte_)) {}
    ~Logboek()
    {
        if (stroom_)
            std::fclose(stroom_);
        std::free(tekst_);
    }
    Logboek(const Logboek&) = delete;
    Logboek& operator=(const Logboek&) = delete;

    FILE* Stroom() const { return stroom_; }
    QString Tekst()
    {
        if (!stroom_)
            return {};
        std::fflush(stroom_);
        return QString::fromLocal8Bit(tekst_, static_cast<qsizetype>(lengte_)).simplified();
    }

private:
    char* tekst_ = nullptr;
    size_t lengte_ = 0;
    FILE* stroom_;
};

// libwmf's SVG writer has two habits that a metafile does not have:
// - with the background mode set to transparent it writes every fill half transparent, while
//   that mode only concerns the gaps of hatches, dashes and text, never a solid fill;
// - it gives every embedded bitmap, already placed by x, y, width and height, a transform that
//   places and scales it a second time.
QByteArray Herstel(QByteArray svg)
{
    svg.replace("fill-opacity:0.5", "fill-opacity:1.0");
    static const QRegularExpression transform(QStringLiteral("(<image\\b[^>]*?)\\s+transform=\"[^\"]*\""));
    // Latin-1 both ways keeps every byte as libwmf wrote it.
    QString tekst = QString::fromLatin1(svg);
    tekst.replace(transform, QStringLiteral("\\1"));
    return tekst.toLatin1();
}

} // namespace

QByteArray NaarSvg(const QByteArray& metafile, QString* fout)
{
    auto mislukt = [fout](const QString& reden) {
        if (fout)
            *fout = reden;
        return QByteArray();
    };
    if (metafile.isEmpty())
        return mislukt(QStringLiteral("het bestand is leeg"));

    const WmfBib& w = Bib();
    if (!w.fout.isEmpty())
        return mislukt(w.fout);

    Logboek logboek;
    wmfAPI_Options opties{};
    opties.function = w.wmf_svg_function;
    opties.error_out = logboek.Stroom();
    const unsigned long vlaggen = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_DEBUG |
                                  (logboek.Stroom() ? WMF_OPT_LOG_ERROR : WMF_OPT_NO_ERROR);
    wmfAPI* api = nullptr;
    if (w.wmf_api_create(&api, vlaggen, &opties) != wmf_E_None) {
        if (api)
            w.wmf_api_destroy(api);
        // Without its fonts (Debian: fonts-urw-base35) libwmf refuses to start at all.
        return mislukt(QStringLiteral("de metafile-tekenaar libwmf kan niet starten (%1)").arg(logboek.Tekst()));
    }

    // libwmf only reads the bytes, but asks for a writable pointer.
    QByteArray bytes = metafile;
    wmf_error_t staat = w.wmf_mem_open(api, reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
    wmfD_Rect kader{};
    if (staat == wmf_E_None)
        staat = w.wmf_scan(api, 0, &kader);

    QByteArray svg;
    if (staat == wmf_E_None) {
        wmf_svg_t* apparaat = WMF_SVG_GetData(api);
        apparaat->out = w.wmf_stream_create(api, nullptr);
        apparaat->Description = const_cast<char*>("Hutsel");
        apparaat->bbox = kader;
        apparaat->flags |= WMF_SVG_INLINE_IMAGES;
        staat = w.wmf_display_size(api, &apparaat->width, &apparaat->height, 72, 72);
        if (staat == wmf_E_None && (apparaat->width == 0 || apparaat->height == 0))
            staat = wmf_E_BadFormat;
        if (staat == wmf_E_None)
            staat = w.wmf_play(api, 0, &kader);
        char* uit = nullptr;
        unsigned long lengte = 0;
        w.wmf_stream_destroy(api, apparaat->out, &uit, &lengte);
        // The memory stream's buffer belongs to libwmf and goes with wmf_api_destroy.
        if (staat == wmf_E_None && uit)
            svg = QByteArray(uit, static_cast<qsizetype>(lengte));
    }
    w.wmf_api_destroy(api);

    if (staat != wmf_E_None || svg.isEmpty()) {
        QString reden = Reden(staat);
        const QString log = logboek.Tekst();
        if (!log.isEmpty())
            reden += QStringLiteral(" (%1)").arg(log);
        return mislukt(reden);
    }
    return Herstel(svg);
}

QImage Teken(const QString& pad, QSize grootte, QString* fout)
{
    auto mislukt = [fout](const QString& reden) {
        if (fout)
            *fout = reden;
        return QImage();
    };
    QByteArray metafile;
    DataBestand bestand;
    if (!bestand.LeesHeel(pad, Grenzen::kWmfBytes, QStringLiteral("zo groot is geen tekening van het spel"), metafile))
        return mislukt(bestand.Reden());
    const QByteArray svg = NaarSvg(metafile, fout);
    if (svg.isEmpty())
        return {};

    QSvgRenderer tekenaar(svg);
    if (!tekenaar.isValid())
        return mislukt(QStringLiteral("de tekening van de metafile is onleesbaar"));
    tekenaar.setAspectRatioMode(Qt::IgnoreAspectRatio);
    QImage beeld(grootte, QImage::Format_ARGB32_Premultiplied);
    beeld.fill(Qt::transparent);
    QPainter p(&beeld);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    tekenaar.render(&p, QRectF(QPointF(0, 0), QSizeF(grootte)));
    p.end();
    return beeld;
}

bool LaadMetafile(QLabel* doel, const QString& pad)
{
    // Drawn at the screen's own resolution, so that the lines stay sharp on a high-DPI screen.
    const qreal schaal = doel->devicePixelRatioF();
    QString reden;
    QImage beeld = Teken(pad, doel->size() * schaal, &reden);
    if (beeld.isNull()) {
        Toolkit::DataFout(pad, reden);
        return false;
    }
    beeld.setDevicePixelRatio(schaal);
    doel->setPixmap(QPixmap::fromImage(beeld));
    return true;
}

} // namespace Wmf
