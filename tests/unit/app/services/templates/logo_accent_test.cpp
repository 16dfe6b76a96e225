/*
 * Checks that the main colour of a logo is found from encoded PNG bytes, and that a logo that
 * fails to load, cannot be decoded or comes too late gives no accent instead of an error. The
 * logos are painted in memory and handed over by small coroutines that answer at once, late or
 * with an exception. FakeClock drives the time limit, so no test waits in real time.
 */
#include "app/models/color_contrast.h"
#include "app/models/enroll_palette.h"
#include "app/services/templates/logo_accent.h"
#include "platform/async/fakes/fake_clock.h"
#include "tests/support/run_task.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace merovin;
using merovin::test::runTask;

namespace {

// A PNG of `size` filled by `paint`.
QByteArray png(QSize size, const std::function<void(QPainter&)>& paint)
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; the fill makes whatever `paint` leaves untouched
    // transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter);
    // The painter has to let go of the image before it is encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QCoro::Task<QByteArray> bytesNow(QByteArray bytes)
{
    co_return bytes;
}

// The clock is held by reference while the coroutine is suspended, so it must outlive the task;
// the bytes are taken by value and live in the coroutine itself.
QCoro::Task<QByteArray> bytesAfter(Clock& clock, qint64 delayMs, QByteArray bytes)
{
    co_await clock.sleep(delayMs);
    co_return bytes;
}

QCoro::Task<QByteArray> failingLoad()
{
    throw std::runtime_error("offline");
    // Never reached, but it makes the function a coroutine: the exception is kept in the task and
    // comes out where the task is awaited, not at the call.
    co_return QByteArray();
}

std::optional<QString> accentOf(const QByteArray& encoded, FakeClock& clock)
{
    const std::optional<QColor> accent = runTask(sampleLogoAccent(bytesNow(encoded), clock));
    return accent ? std::optional(upperHex(*accent)) : std::nullopt;
}

} // namespace

TEST(LogoAccent, SamplesTheBrandHueOfGeneratedLogos)
{
    FakeClock clock;
    const QByteArray red = png({300, 120}, [](QPainter& p) { p.fillRect(0, 0, 300, 120, QColor(255, 0, 0)); });
    const QByteArray mostlyBlue = png({400, 100}, [](QPainter& p) {
        p.fillRect(0, 0, 100, 100, QColor(255, 0, 0));
        p.fillRect(100, 0, 300, 100, QColor(0, 0, 255));
    });
    // The blue square is 96 of 192 pixels each way, a quarter of the area, and still wins because
    // white does not count as a brand colour.
    const QByteArray onWhite = png({192, 192}, [](QPainter& p) {
        p.fillRect(0, 0, 192, 192, Qt::white);
        p.fillRect(48, 48, 96, 96, QColor(0x1E, 0x40, 0xAF));
    });
    // Grey, black and transparent pixels have no hue, so this logo yields no accent.
    const QByteArray greyOnClear = png({50, 50}, [](QPainter& p) {
        p.fillRect(10, 10, 30, 30, QColor(128, 128, 128));
        p.fillRect(0, 0, 10, 10, Qt::black);
    });
    EXPECT_EQ(accentOf(red, clock), QStringLiteral("#FF0000"));
    EXPECT_EQ(accentOf(mostlyBlue, clock), QStringLiteral("#0000FF"));
    EXPECT_EQ(accentOf(onWhite, clock), QStringLiteral("#1E40AF"));
    EXPECT_EQ(accentOf(greyOnClear, clock), std::nullopt);
    EXPECT_EQ(accentOf(QByteArray("not an image"), clock), std::nullopt);
}

TEST(LogoAccent, GivesNoneWhenTheLogoFailsOrTakesOverFiveSeconds)
{
    FakeClock clock;
    EXPECT_EQ(runTask(sampleLogoAccent(failingLoad(), clock)), std::nullopt);

    const QByteArray red = png({10, 10}, [](QPainter& p) { p.fillRect(0, 0, 10, 10, QColor(255, 0, 0)); });
    // The outer optional tells whether the coroutine has finished, the inner one whether it found
    // a colour.
    std::optional<std::optional<QColor>> result;
    // The coroutine reads its captures through this lambda object, so the lambda stays in a named
    // variable while the coroutine runs.
    auto sample = [&]() -> QCoro::Task<> { result = co_await sampleLogoAccent(bytesAfter(clock, 6000, red), clock); };
    QCoro::Task<> running = sample();
    // The load needs 6000 ms. At 4999 ms the sampler is still waiting, and one more millisecond
    // reaches the limit and ends it without a colour.
    clock.advance(4999);
    QCoreApplication::processEvents();
    EXPECT_FALSE(result.has_value());
    clock.advance(1);
    QCoreApplication::processEvents();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, std::nullopt);
    // Brings the clock to 7000 ms, so the late load also wakes up while the clock it refers to
    // still exists.
    clock.advance(2000);
    QCoreApplication::processEvents();
}
