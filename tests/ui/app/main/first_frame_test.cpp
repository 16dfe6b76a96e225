#include "app/design/theme/merovin_palette.h"
#include "app/main/root_view.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// The colour of the first frame of a window laid out as the host does it (an empty view as its only child).
QColor firstFrameColour(bool painted)
{
    QWidget window(nullptr, Qt::Window);
    window.resize(320, 240);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QWidget(&window));
    if (painted) {
        paintPageBackground(window);
    }
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return {};
    }
    const QImage frame = window.screen()->grabWindow(window.winId()).toImage();
    return frame.isNull() ? QColor() : frame.pixelColor(frame.width() / 2, frame.height() / 2);
}

TEST(FirstFrame, IsTheThemesPageColourOnceThePageBackgroundIsSet)
{
    EXPECT_EQ(firstFrameColour(true), QColor(palette::kPage));
    // The check sees the fault: an unthemed window starts in the toolkit's light grey.
    EXPECT_NE(firstFrameColour(false), QColor(palette::kPage));
}

} // namespace
} // namespace merovin
