/*
 * Loads the OpenGL video library through its two named entries and hands out what they return.
 * Both public calls go through one resolver, which logs the first failure and stays quiet
 * afterwards, so a missing library shows up as false or null instead of an error.
 */
#include "platform/media/gl_video_library.h"

#include "platform/media/gl_video_entries.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace merovin {

namespace {

Q_LOGGING_CATEGORY(lcGlVideo, "merovin.video")

} // namespace

GlVideoLibrary::GlVideoLibrary(QString folder) : library_(QStringLiteral(MEROVIN_GL_VIDEO_LIBRARY), std::move(folder))
{
}

bool GlVideoLibrary::available()
{
    if (!available_) {
        // The result is kept even when it is false, so a failed probe is not tried again.
        const auto probe = reinterpret_cast<GlVideoProbeEntry>(resolve(kGlVideoProbeEntry));
        available_ = probe != nullptr && probe();
    }
    return *available_;
}

QWidget* GlVideoLibrary::createSurface(MpvPlayer* player, QWidget* parent)
{
    const auto create = reinterpret_cast<GlVideoSurfaceEntry>(resolve(kGlVideoSurfaceEntry));
    return create ? create(player, parent) : nullptr;
}

QFunctionPointer GlVideoLibrary::resolve(const char* symbol)
{
    const QFunctionPointer entry = library_.resolve(symbol);
    if (entry == nullptr && !said_) {
        said_ = true;
        qCWarning(lcGlVideo, "the OpenGL video library cannot be used (software rendering): %s",
                  qUtf8Printable(library_.errorString()));
    }
    return entry;
}

GlVideoLibrary& GlVideoLibrary::beside()
{
    // The application object must exist before the first call, because the folder is read from it
    // once.
    static auto* library = new GlVideoLibrary(QCoreApplication::applicationDirPath());
    return *library;
}

} // namespace merovin
