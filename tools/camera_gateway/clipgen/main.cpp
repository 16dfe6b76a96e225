/*
 * Command-line tool that renders test clips and stills for a list of stream names. main reads the
 * options, makes the output folder, and for each name calls writeClip once per size and then
 * writeStill. The first failure is printed to stderr and ends the run with exit code 1, before the
 * `done` file is written.
 */
#include "tools/camera_gateway/clipgen/clip_writer.h"
#include "tools/camera_gateway/clipgen/test_picture.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

using namespace merovin::camera_gateway;

namespace {

constexpr QSize kSd{640, 360};
constexpr QSize kHd{1280, 720};

// The still carries no clock text and exists only in the HD size. A failed write gives -1 and an
// empty picture gives 0, and both count as failure.
bool writeStill(const QString& path, const QString& name)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(jpegOf(testCard(name, QString(), 0, kHd))) > 0;
}

} // namespace

// Makes the stand-in gateway's clips: for every name, `<name>-sd.mp4`, `<name>-hd.mp4` and `<name>.jpeg` in
// the output folder, then an empty `done` file.
int main(int argc, char** argv)
{
    // Qt needs this object before text can be drawn into an image, even when no window is shown.
    QGuiApplication application(argc, argv);
    QCommandLineParser options;
    options.addOption({QStringLiteral("out"), QStringLiteral("Output folder."), QStringLiteral("folder")});
    options.addOption(
        {QStringLiteral("names"), QStringLiteral("Stream names, comma separated."), QStringLiteral("list")});
    options.addOption(
        {QStringLiteral("seconds"), QStringLiteral("Clip length."), QStringLiteral("seconds"), QStringLiteral("8")});
    options.addOption(
        {QStringLiteral("fps"), QStringLiteral("Pictures a second."), QStringLiteral("fps"), QStringLiteral("10")});
    options.process(application);

    const QDir out(options.value(QStringLiteral("out")));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "camera-clipgen: cannot create %s\n", qPrintable(out.path()));
        return 1;
    }
    const int seconds = options.value(QStringLiteral("seconds")).toInt();
    const int fps = options.value(QStringLiteral("fps")).toInt();
    // Empty parts are dropped, so "door,,yard," gives two names. With no names at all, the run
    // makes no clips but still writes `done`.
    for (const QString& name : options.value(QStringLiteral("names")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // These suffixes have to stay the same as those the server's clipOf looks up.
        for (const auto& [suffix, size] :
             {std::pair{QStringLiteral("-sd"), kSd}, std::pair{QStringLiteral("-hd"), kHd}}) {
            const QString path = out.filePath(name + suffix + QStringLiteral(".mp4"));
            const QString failed = writeClip(path, ClipShape{name, size, fps, seconds});
            if (!failed.isEmpty()) {
                std::fprintf(stderr, "camera-clipgen: %s: %s\n", qPrintable(path), qPrintable(failed));
                return 1;
            }
        }
        if (!writeStill(out.filePath(name + QStringLiteral(".jpeg")), name)) {
            std::fprintf(stderr, "camera-clipgen: cannot write the still of %s\n", qPrintable(name));
            return 1;
        }
    }
    QFile done(out.filePath(QStringLiteral("done")));
    return done.open(QIODevice::WriteOnly) ? 0 : 1;
}
