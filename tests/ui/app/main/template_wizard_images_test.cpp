/*
 * Checks that the image chooser sheet shows the library pictures held in the demo seed, marks the
 * current one and serves a reopened sheet from the cache. Expected pictures are decoded straight
 * from the seed file, while the shown ones come through the sheet, so the two sides meet only in
 * the comparison. Signing in comes first, as the sheet takes its assets and its default fetch from
 * the app's context. Each test builds its own sheets and polls a tile until its picture has
 * arrived.
 */
#include "app/design/theme/merovin_palette.h"
#include "app/main/template_wizard_screens.h"
#include "app/screens/mobile/template_wizard/widgets/image_chooser_sheet.h"
#include "app/screens/mobile/template_wizard/wizard_metrics.h"
#include "app/widgets/pass_preview/pass_image_cache.h"
#include "demo_root_fixture.h"
#include "tests/support/test_paths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

namespace merovin::test {
namespace {

// The image the demo seed stores under a storage path.
QImage seededImage(const QString& path)
{
    QFile file(sourceDirectory() + QStringLiteral("/tools/sandbox/seed/demo_business.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QJsonArray objects = QJsonDocument::fromJson(file.readAll()).object().value("objects").toArray();
    for (const QJsonValue& object : objects) {
        if (object["name"].toString() == path) {
            // The seed keeps the file's bytes as base64 text. An unknown path or an unreadable
            // seed file ends in a null image, which the chooser test rejects before comparing.
            return QImage::fromData(QByteArray::fromBase64(object["base64"].toString().toLatin1()));
        }
    }
    return {};
}

class TemplateWizardImages : public DemoRootFixture {
protected:
    void signIn()
    {
        start();
        ASSERT_TRUE(waitForLocation("/login"));
        signInAsOwner();
        // Sheets are built from the signed-in context, so the sign-in has to be complete before
        // one is opened.
        ASSERT_TRUE(waitFor([&] { return context_->signIn()->authedHttp().has_value(); }));
    }
    std::unique_ptr<ImageChooserSheet> openSheet(const QString& kind, WizardImageFetch fetch,
                                                 std::optional<WizardImage> current = std::nullopt)
    {
        const TemplateWizardInputs inputs = templateWizardInputs(*context_, false);
        ImageChooserInputs chooser;
        chooser.kind = kind;
        chooser.current = std::move(current);
        chooser.assets = inputs.design.assets;
        // An empty fetch selects the app's own; passing one replaces it, which lets a test count
        // or fail the requests.
        chooser.fetch = fetch ? fetch : inputs.design.preview.fetch;
        auto sheet = std::make_unique<ImageChooserSheet>(chooser);
        sheet->resize(420, 640);
        sheet->show();
        return sheet;
    }
    // The tile's image once it has one; a null image when none came.
    QImage tileImage(ImageChooserSheet& sheet, const QString& name)
    {
        // The box is looked up again in each poll, as the tile may be built after the sheet is
        // shown.
        WizardImageBox* box = nullptr;
        waitFor([&] {
            QWidget* tile = sheet.findChild<QWidget*>(name);
            box = tile != nullptr ? tile->findChild<WizardImageBox*>() : nullptr;
            return box != nullptr && box->hasImage();
        });
        return box != nullptr ? box->image() : QImage();
    }
};

// Each kind's tiles show the library's images as the seed stores them, looked up in storage by their path.
TEST_F(TemplateWizardImages, ChooserTilesShowTheStoredLibraryImages)
{
    signIn();
    const struct {
        const char* kind;
        const char* asset;
        const char* path;
    } cases[] = {
        {"banner", "loyalty-banner-coffee", "images/templates/loyalty/banner_coffee.png"},
        {"banner", "loyalty-banner-gym", "images/templates/loyalty/banner_gym.png"},
        {"artwork", "loyalty-artwork-espresso", "images/templates/loyalty/poster_espresso.png"},
        {"stamp", "loyalty-stamp-cup", "images/templates/loyalty/stamp_cup.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asset);
        const QImage stored = seededImage(QString::fromLatin1(c.path));
        ASSERT_FALSE(stored.isNull());
        const std::unique_ptr<ImageChooserSheet> sheet = openSheet(QString::fromLatin1(c.kind), {});
        const QImage shown =
            tileImage(*sheet, QStringLiteral("chooser-tile-%1-%2").arg(QLatin1String(c.kind), QLatin1String(c.asset)));
        // QImage's equality also compares the pixel format, so both sides are brought to one
        // format; otherwise equal pictures could differ.
        EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32), stored.convertToFormat(QImage::Format_ARGB32));
    }
}

// The tile of the current image shows its accent check mark over the stored picture.
TEST_F(TemplateWizardImages, TheCurrentImagesTileShowsItsMarkOverThePicture)
{
    signIn();
    const WizardImage current{QStringLiteral("images/templates/loyalty/banner_pastry.png"), std::nullopt, std::nullopt};
    const std::unique_ptr<ImageChooserSheet> sheet = openSheet(QStringLiteral("banner"), {}, current);
    const QString name = QStringLiteral("chooser-tile-banner-loyalty-banner-pastry");
    ASSERT_FALSE(tileImage(*sheet, name).isNull());
    QWidget* tile = sheet->findChild<QWidget*>(name);
    drainEvents();
    const QImage drawn = tile->grab().toImage();
    // The mark's circle is badge wide and sits halfGap in from the top and right edges. For a tile
    // 100 wide, a halfGap of 4 and a badge of 20, the point below would be x = 100 - 4 - 10 = 86
    // and y = 8.
    const int badge = kWizardMetrics.badge;
    // Inside the mark's circle, above its check.
    const QPoint inMark(tile->width() - kWizardMetrics.halfGap - badge / 2, kWizardMetrics.halfGap + 4);
    EXPECT_EQ(QColor(drawn.pixel(inMark)).rgb(), palette::color(palette::kAccent).rgb());
    // Another tile of the same sheet carries no mark, so the mark follows the current image.
    EXPECT_EQ(sheet->findChild<QWidget*>(QStringLiteral("chooser-tile-banner-loyalty-banner-coffee"))
                  ->findChild<QWidget*>(QStringLiteral("chooser-tile-selected")),
              nullptr);
}

// A sheet opened again shows the images it showed before without fetching them again.
TEST_F(TemplateWizardImages, AReopenedSheetShowsItsImagesFromTheCache)
{
    signIn();
    const QString tile = QStringLiteral("chooser-tile-banner-loyalty-banner-pastry");
    {
        // The block destroys the first sheet, so a picture kept only in the sheet itself would be
        // gone before the second opens.
        const std::unique_ptr<ImageChooserSheet> first = openSheet(QStringLiteral("banner"), {});
        ASSERT_FALSE(tileImage(*first, tile).isNull());
    }
    int fetches = 0;
    const WizardImageFetch failing = [&fetches](QString) -> QCoro::Task<QByteArray> {
        ++fetches;
        throw std::runtime_error("offline");
        // Never reached, but co_return is what makes the lambda a coroutine: the exception then
        // travels in the task instead of out of the call.
        co_return QByteArray();
    };
    const std::unique_ptr<ImageChooserSheet> again = openSheet(QStringLiteral("banner"), failing);
    EXPECT_EQ(tileImage(*again, tile), seededImage(QStringLiteral("images/templates/loyalty/banner_pastry.png")));
    EXPECT_EQ(fetches, 0);
}

} // namespace
} // namespace merovin::test
