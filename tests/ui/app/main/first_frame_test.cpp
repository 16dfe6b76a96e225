#include "app/design/theme/merovin_palette.h"
#include "app/main/root_view.h"
#include "platform/os/window_control.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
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
    } else {
        // As before the theme is applied: the toolkit's own palette (an earlier test may have themed the run).
        window.setPalette(window.style()->standardPalette());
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

// Counts the paints of the page inside a window.
class CountedPage : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// A window as the host makes it at start-up: shown while kept off screen, with painting off, around a page
// that counts its paints.
struct StartUpWindow {
    StartUpWindow()
    {
        window.resize(320, 240);
        auto* layout = new QVBoxLayout(&window);
        page = new CountedPage(&window);
        layout->addWidget(page);
        window.setAttribute(Qt::WA_DontShowOnScreen, true);
        window.setUpdatesEnabled(false);
        window.show();
    }

    QWidget window{nullptr, Qt::Window};
    CountedPage* page = nullptr;
};

TEST(FirstFrame, AWindowKeptOffScreenIsPaintedOnlyOnceShown)
{
    StartUpWindow started;
    QWidget& window = started.window;
    CountedPage* page = started.page;
    QCoreApplication::processEvents();
    EXPECT_EQ(page->paints, 0);
    const std::unique_ptr<WindowControl> control = createWidgetWindowControl(&window);
    control->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->paints > 0; }));
    EXPECT_TRUE(control->isVisible());
}

// A window shown during start-up while it is held until its first frame: it stays off screen and unpainted
// until the first frame is ready, and then appears, unless it was hidden again meanwhile.
TEST(FirstFrame, AWindowHeldUntilItsFirstFrameAppearsOnlyWithIt)
{
    for (const bool hiddenAgain : {false, true}) {
        StartUpWindow started;
        QWidget& window = started.window;
        CountedPage* page = started.page;
        const std::unique_ptr<WindowControl> control = createWidgetWindowControl(&window);
        control->holdUntilFirstFrame();
        control->show();
        if (hiddenAgain) {
            control->hide();
        }
        QTest::qWait(20);
        EXPECT_EQ(page->paints, 0) << hiddenAgain;
        EXPECT_FALSE(control->isVisible()) << hiddenAgain;

        control->showFirstFrame();
        if (hiddenAgain) {
            QTest::qWait(20);
            EXPECT_EQ(page->paints, 0);
            EXPECT_FALSE(control->isVisible());
            continue;
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(QTest::qWaitFor([&] { return page->paints > 0; }));
        EXPECT_TRUE(control->isVisible());
    }
}

// The memory a window's backing store paints into, none before it has one.
const uchar* storeMemory(QWidget& window)
{
    QBackingStore* store = window.backingStore();
    QPaintDevice* device = store != nullptr ? store->paintDevice() : nullptr;
    return device != nullptr && device->devType() == QInternal::Image ? static_cast<QImage*>(device)->constBits()
                                                                      : nullptr;
}

// Shown while held, the window is made once its first frame is being prepared, with its backing store at its
// size, so that its memory can be mapped while the first view is built; that frame is painted into the same
// store. A window hidden again meanwhile is not made.
TEST(FirstFrame, AWindowHeldUntilItsFirstFrameIsMadeWhenTheFrameIsPreparedAndPaintsIntoTheStoreMadeThen)
{
    {
        StartUpWindow hiddenAgain;
        const std::unique_ptr<WindowControl> control = createWidgetWindowControl(&hiddenAgain.window);
        control->holdUntilFirstFrame();
        control->show();
        control->hide();
        control->prepareFirstFrame();
        EXPECT_EQ(storeMemory(hiddenAgain.window), nullptr);
    }
    StartUpWindow started;
    QWidget& window = started.window;
    const std::unique_ptr<WindowControl> control = createWidgetWindowControl(&window);
    control->holdUntilFirstFrame();
    control->show();
    EXPECT_EQ(storeMemory(window), nullptr);

    control->prepareFirstFrame();
    ASSERT_NE(window.backingStore(), nullptr);
    EXPECT_EQ(window.backingStore()->size(), window.size());
    const uchar* made = storeMemory(window);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(control->isVisible());

    control->showFirstFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return started.page->paints > 0; }));
    EXPECT_EQ(storeMemory(window), made);
}

} // namespace
} // namespace merovin
