/*
 * Command line tool that paints picture files into a source tree. It checks the arguments and the
 * root folder, then runs the castle, watercolour and screen groups in turn, or just the one that
 * was named. A failed write is remembered but does not stop the rest. The exit code is 0 for
 * success, 1 for a failed write and 2 for wrong usage.
 */
#include "paint.h"
#include "pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    // Text is rendered as outlines, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        err << "usage: genbeeld <repo-root> [castles|watercolours|screens]\n";
        return 2;
    }
    const QDir root(args.at(1));
    // Saving creates missing folders, so without this check a mistyped root would grow a new tree.
    if (!root.exists()) {
        err << "genbeeld: no such directory: " << args.at(1) << "\n";
        return 2;
    }
    const QString only = args.size() == 3 ? args.at(2) : QString();
    bool ok = true;

    if (only.isEmpty() || only == QLatin1String("castles")) {
        for (int i = 0; i < gb::kCastleCount; ++i) {
            const QString path = root.filePath(QStringLiteral("data/Beeld/kasteel%1.jpg").arg(i + 1));
            ok = gb::saveJpeg(gb::castlePicture(i), path, 90) && ok;
        }
    }
    if (only.isEmpty() || only == QLatin1String("watercolours")) {
        for (int i = 0; i < gb::kWatercolourCount; ++i) {
            const QString path = root.filePath(QStringLiteral("data/Beeld/aquarel%1.jpg").arg(i + 1));
            ok = gb::saveJpeg(gb::watercolourPicture(i), path, 90) && ok;
        }
    }
    if (only.isEmpty() || only == QLatin1String("screens"))
        ok = gb::writeScreenPictures(root.filePath(QStringLiteral("toolkit/beeld"))) && ok;

    if (!ok) {
        err << "genbeeld: writing one or more pictures failed\n";
        return 1;
    }
    return 0;
}
