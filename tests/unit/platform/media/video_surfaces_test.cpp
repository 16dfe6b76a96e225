/*
 * Checks which widget createVideoSurface makes for a player, depending on how the player renders
 * and on whether the OpenGL library can be loaded from a given folder. The fixture loads libmpv
 * and makes real players; each test brings its own GlVideoLibrary, pointed at the program's folder
 * or at an empty one. Without the library, both kinds of player must get the software surface.
 */
#include "platform/media/gl_video_library.h"
#include "platform/media/mpv_player.h"
#include "platform/media/video_surface.h"
#include "platform/media/video_surfaces.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace merovin {
namespace {

// A skip in SetUp keeps the test body from running, so the tests can rely on libmpv being loaded.
class VideoSurfaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!mpv_.load()) {
            GTEST_SKIP() << "libmpv is not installed: " << mpv_.errorString().toStdString();
        }
    }

    std::unique_ptr<MpvPlayer> player(MpvPlayer::Rendering rendering)
    {
        auto made = MpvPlayer::create(&mpv_, nullptr, rendering);
        EXPECT_NE(made, nullptr);
        return made;
    }

    // Players are created with a pointer to this library object. As a member it outlives the
    // players, which are local to the test bodies. The 2 is the major version of the library to
    // load.
    QLibrary mpv_{QStringLiteral("mpv"), 2};
    // Owns the surfaces created under it, so the tests do not delete them.
    QWidget parent_;
};

TEST_F(VideoSurfaces, AnOpenGlPlayerGetsTheOpenGlSurfaceFromTheLibraryBesideTheProgram)
{
    GlVideoLibrary beside(QCoreApplication::applicationDirPath());
    const auto openGl = player(MpvPlayer::Rendering::openGl);
    ASSERT_NE(openGl, nullptr);
    QWidget* surface = createVideoSurface(openGl.get(), &parent_, beside);
    ASSERT_NE(surface, nullptr);
    // Asked by class name, so this test needs no header of the OpenGL widget.
    EXPECT_TRUE(surface->inherits("QOpenGLWidget")) << surface->metaObject()->className();
    EXPECT_EQ(surface->parent(), &parent_);
    // Offscreen there is no display to draw on with OpenGL: the probe, loaded all the same, says so.
    EXPECT_FALSE(beside.available());

    const auto software = player(MpvPlayer::Rendering::software);
    ASSERT_NE(software, nullptr);
    EXPECT_NE(qobject_cast<VideoSurface*>(createVideoSurface(software.get(), &parent_, beside)), nullptr);
}

TEST_F(VideoSurfaces, WithoutTheOpenGlLibraryThereIsNoOpenGlAndEveryPlayerIsPaintedInSoftware)
{
    const QTemporaryDir empty;
    // Nothing is in the folder to load, so the library is missing whatever is installed beside the
    // program.
    GlVideoLibrary missing(empty.path());
    EXPECT_FALSE(missing.available());
    EXPECT_EQ(missing.createSurface(nullptr, &parent_), nullptr);
    for (const auto rendering : {MpvPlayer::Rendering::openGl, MpvPlayer::Rendering::software}) {
        const auto playing = player(rendering);
        ASSERT_NE(playing, nullptr);
        QWidget* surface = createVideoSurface(playing.get(), &parent_, missing);
        EXPECT_NE(qobject_cast<VideoSurface*>(surface), nullptr) << surface->metaObject()->className();
        EXPECT_EQ(surface->parent(), &parent_);
    }
}

} // namespace
} // namespace merovin
