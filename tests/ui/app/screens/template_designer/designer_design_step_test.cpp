/*
 * Drives the design step with simulated clicks and keys, then checks the draft and art that come
 * back; one last test does the same for the colour dialog. The fixture plays the host: the step
 * reports a new draft or art through a callback, the fixture stores it and hands it straight back
 * with showDraft or showArt. Picks, uploads and built-in images are coroutines supplied by the
 * fixture, and an upload ends once a test has advanced the fake clock and drained the events. A
 * test therefore sets art_ and manual_ before open(), and next_ and failUpload_ before the click
 * that starts a pick.
 */
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/screens/template_designer/controls/designer_color_dialog.h"
#include "app/screens/template_designer/images/designer_image_chooser.h"
#include "app/screens/template_designer/steps/designer_design_step.h"
#include "platform/async/fakes/fake_clock.h"
#include "tests/support/event_pump.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <stdexcept>

namespace merovin {
namespace {

inline constexpr qint64 kUploadMs = 1000;

// Encodes a real picture in memory, since bytes that are no image are refused before any upload.
// The size matters to the logo test, which expects a wide shape to be noticed.
QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Searches the top-level windows one by one, so a widget is found whether it sits in host_ or in a
// window of its own. Null is a normal answer: tests use it to prove that a bar, tile or chooser is
// gone. Hidden widgets are found too, so a result does not prove that the user can see it.
QWidget* findAnywhere(const QString& key)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // findChild looks at descendants and leaves out the widget it is called on, so the
        // window's own name needs this separate test.
        if (top->objectName() == key) {
            return top;
        }
        if (auto* found = top->findChild<QWidget*>(key)) {
            return found;
        }
    }
    return nullptr;
}

// The design step in a window, as the screen hosts it: drafts and art come back through the step; picks,
// uploads (taking a second of the fake clock) and built-in images are fakes.
class DesignerDesignStepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_.resize(1000, 900);
        new QVBoxLayout(&host_);
        host_.show();
    }

    // Builds the step from the fixture's present state. next_ and failUpload_ are read later, when
    // a pick or an upload runs, so they may still change after this call.
    void open(TemplateDraft draft = TemplateDraft())
    {
        draft_ = draft;
        DesignerDesignInputs inputs;
        inputs.art = art_;
        inputs.onArt = [this](DesignerArt art) {
            art_ = art;
            step_->showArt(art_);
        };
        inputs.manualChosen = manual_;
        inputs.images.pick = [this]() -> QCoro::Task<std::optional<DesignerPickedImage>> {
            std::optional<DesignerPickedImage> picked = next_;
            co_return picked;
        };
        // The request is noted before the wait, so uploads_ also lists uploads that fail or whose
        // answer is dropped. The file id is made after the wait from the number of uploads
        // started: with one upload it is file-1.
        inputs.images.upload = [this](QByteArray bytes, QString name, QString purpose) -> QCoro::Task<TemplateFile> {
            uploads_.append(purpose + ":" + name);
            // Copied before the wait, so changing failUpload_ while an upload runs does not alter
            // how that upload ends.
            const bool fail = failUpload_;
            co_await Clock::instance().sleep(kUploadMs);
            if (fail) {
                throw std::runtime_error("disk full");
            }
            co_return TemplateFile{QStringLiteral("file-%1").arg(uploads_.size()), std::nullopt,
                                   QStringLiteral("https://files.test/%1").arg(bytes.size())};
        };
        // The kind goes into the asset's name: banner gives banner-a, whose tile the chooser test
        // then finds as chooser-tile-banner-banner-a.
        inputs.images.assets = [](QString kind) -> QCoro::Task<std::vector<TemplateAsset>> {
            co_return std::vector<TemplateAsset>{{kind + "-a", "https://assets.test/" + kind + "-a.png", ""}};
        };
        step_ = new DesignerDesignStep(
            draft_,
            [this](TemplateDraft next) {
                draft_ = next;
                // Counts what the step reports, not the drafts a test shows by hand. Showing a
                // draft must not itself cause a report, or this callback would call itself without
                // end.
                ++reports_;
                step_->showDraft(draft_);
            },
            inputs);
        // The layout makes host_ the parent and so the owner of the step. As host_ is already
        // visible, Qt shows the new child through a queued call, which is why the events are
        // drained before a test may click.
        host_.layout()->addWidget(step_);
        test::drainEvents();
    }

    // Drains first so that pending layout work gives the widget its size, and again so that the
    // effects of the click have settled. A failed ASSERT leaves this helper but not the test that
    // called it.
    void click(const QString& key)
    {
        test::drainEvents();
        QWidget* widget = findAnywhere(key);
        ASSERT_NE(widget, nullptr) << key.toStdString();
        ASSERT_FALSE(widget->rect().isEmpty()) << key.toStdString();
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        test::drainEvents();
    }

    // The clock and its override stand before host_ because members are destroyed in reverse
    // order: both still exist while host_ deletes the step.
    FakeClock clock_;
    ScopedClockOverride clockOverride_{clock_};
    QWidget host_;
    // Owned by host_ after open(); a test that deletes the step itself must set this to null.
    DesignerDesignStep* step_ = nullptr;
    TemplateDraft draft_;
    DesignerArt art_;
    std::optional<DesignerPickedImage> next_;
    bool failUpload_ = false;
    QStringList uploads_;
    int reports_ = 0;
    bool manual_ = true;
};

TEST_F(DesignerDesignStepTest, TheChoiceShowsTheDesignerMarkCentredAboveItsButtons)
{
    manual_ = false;
    open();
    QWidget* mark = findAnywhere("design-choice-mark");
    QWidget* ai = findAnywhere("design-with-ai-button");
    ASSERT_NE(mark, nullptr);
    ASSERT_NE(ai, nullptr);
    ASSERT_TRUE(mark->isVisible());
    // The two widgets may have different parents, so both boxes are mapped to host_ before they
    // are compared.
    const QRect markBox(mark->mapTo(&host_, QPoint()), mark->size());
    const QRect aiBox(ai->mapTo(&host_, QPoint()), ai->size());
    EXPECT_FALSE(markBox.isEmpty());
    // One pixel of slack is needed because QRect::center() rounds to whole pixels, so an odd and
    // an even width can share a middle and still differ by one.
    EXPECT_LE(std::abs(markBox.center().x() - aiBox.center().x()), 1);
    EXPECT_LT(markBox.bottom(), aiBox.top());
    EXPECT_EQ(findAnywhere("picker-tile-logo"), nullptr);
}

TEST_F(DesignerDesignStepTest, ALogoUploadsAtOnceAndIsWrittenTwiceKeepingAColourPickedMeanwhile)
{
    open();
    // 241 by 200 is a little over 1.2 to 1, which has to count as wide.
    next_ = DesignerPickedImage{png(241, 200), "logo.png", false};
    click("picker-tile-logo");
    EXPECT_EQ(uploads_, QStringList{"template_logo:logo.png"});
    EXPECT_EQ(art_.logoBytes, next_->bytes);
    EXPECT_TRUE(step_->uploading());
    // While an upload runs the tiles ignore taps.
    click("picker-tile-banner");
    EXPECT_EQ(findAnywhere("designer-image-chooser"), nullptr);

    click("color-swatch-#1e7e3b");
    // Clears the flag while the upload is still running, so the true value found below must have
    // been written when the upload ended, not at the pick.
    draft_.logoIsWide = false;
    step_->showDraft(draft_);
    clock_.advance(kUploadMs);
    test::drainEvents();
    ASSERT_TRUE(draft_.logo);
    EXPECT_EQ(draft_.logo->fileId, QStringLiteral("file-1"));
    EXPECT_TRUE(draft_.logoIsWide);
    EXPECT_EQ(draft_.backgroundColor, QStringLiteral("#1e7e3b"));
    // The colour accounts for one report and the logo for the other two; the draft shown by hand
    // above is not counted.
    EXPECT_EQ(reports_, 3);
    EXPECT_FALSE(step_->uploading());
}

TEST_F(DesignerDesignStepTest, AFailedUploadPutsTheEarlierBytesBackAndShowsTheBarUntilAGoodPick)
{
    art_.logoBytes = QByteArray("earlier");
    open();
    next_ = DesignerPickedImage{png(100, 100), "new.png", false};
    failUpload_ = true;
    click("picker-tile-logo");
    // The picked bytes are shown before the upload has ended, so a failure has to put the earlier
    // ones back.
    EXPECT_EQ(art_.logoBytes, next_->bytes);
    clock_.advance(kUploadMs);
    test::drainEvents();
    EXPECT_EQ(art_.logoBytes, QByteArray("earlier"));
    EXPECT_FALSE(draft_.logo);
    EXPECT_NE(findAnywhere("designer-upload-error"), nullptr);

    failUpload_ = false;
    click("picker-tile-logo");
    // The bar goes as soon as the new pick is taken, while its upload is still waiting; the second
    // check shows that success does not bring it back.
    EXPECT_EQ(findAnywhere("designer-upload-error"), nullptr);
    clock_.advance(kUploadMs);
    test::drainEvents();
    EXPECT_TRUE(draft_.logo);
    EXPECT_EQ(findAnywhere("designer-upload-error"), nullptr);
}

TEST_F(DesignerDesignStepTest, AFileOverTheLimitIsRefusedWithoutAnUpload)
{
    open();
    // The last value marks the file as over the limit. The bytes are empty, so the step could not
    // learn that from their length.
    next_ = DesignerPickedImage{QByteArray(), "huge.png", true};
    click("picker-tile-logo");
    EXPECT_TRUE(uploads_.isEmpty());
    EXPECT_FALSE(art_.logoBytes);
    EXPECT_NE(findAnywhere("designer-upload-error"), nullptr);
    click("designer-upload-error-close");
    EXPECT_EQ(findAnywhere("designer-upload-error"), nullptr);
}

TEST_F(DesignerDesignStepTest, AFileThatIsNoImageIsRefusedWithAMessageAndNotUploaded)
{
    open();
    next_ = DesignerPickedImage{QByteArray("just some text, not a picture"), "logo.png", false};
    click("picker-tile-logo");
    // Gives an upload started by mistake the time to end and write a logo, so that the checks
    // below would notice it.
    clock_.advance(kUploadMs);
    test::drainEvents();
    EXPECT_TRUE(uploads_.isEmpty());
    EXPECT_FALSE(art_.logoBytes);
    EXPECT_FALSE(draft_.logo);
    QWidget* bar = findAnywhere("designer-upload-error");
    ASSERT_NE(bar, nullptr);
    QStringList shown;
    for (auto* text : bar->findChildren<MerovinText*>()) {
        shown.append(text->text());
    }
    // The over-limit refusal uses the same bar, so finding the bar is not enough and the text
    // itself is compared.
    EXPECT_TRUE(shown.contains(QStringLiteral("That file is not an image. Choose a PNG, JPEG, GIF or BMP file.")))
        << shown.join(" | ").toStdString();
}

TEST_F(DesignerDesignStepTest, AChooserTileTakenDuringAnUploadWinsAndTheUploadAnswerIsDropped)
{
    art_.bannerUrl = QStringLiteral("https://defaults.test/hero.png");
    art_.bannerBytes = QByteArray("earlier");
    open();
    click("picker-tile-banner");
    ASSERT_NE(findAnywhere("designer-image-chooser"), nullptr);
    EXPECT_NE(findAnywhere("chooser-tile-banner-merovin-default"), nullptr);
    EXPECT_NE(findAnywhere("chooser-tile-banner-banner-a"), nullptr);
    EXPECT_TRUE(findAnywhere("image-chooser-cancel")->isEnabled());

    next_ = DesignerPickedImage{png(300, 100), "hero.png", false};
    click("chooser-upload-tile-banner");
    // The tile and the art call this picture banner, while the upload purpose and the draft call
    // it hero.
    EXPECT_EQ(uploads_, QStringList{"template_hero:hero.png"});
    // Cancel is off during the upload, yet the built-in tiles still take a click, and that choice
    // ends the wait.
    EXPECT_FALSE(findAnywhere("image-chooser-cancel")->isEnabled());
    EXPECT_EQ(art_.bannerBytes, next_->bytes);
    click("chooser-tile-banner-banner-a");
    EXPECT_EQ(findAnywhere("designer-image-chooser"), nullptr);
    ASSERT_TRUE(draft_.hero);
    EXPECT_EQ(draft_.hero->preview, QStringLiteral("https://assets.test/banner-a.png"));
    EXPECT_FALSE(step_->uploading());
    // The bytes of the upload that never finished are gone again.
    EXPECT_EQ(art_.bannerBytes, QByteArray("earlier"));

    // Lets the dropped upload run to its end. Had its answer been used, the hero would now carry
    // the id file-1 and another preview.
    clock_.advance(kUploadMs);
    test::drainEvents();
    EXPECT_EQ(draft_.hero->preview, QStringLiteral("https://assets.test/banner-a.png"));
    EXPECT_FALSE(draft_.hero->fileId);
}

TEST_F(DesignerDesignStepTest, AStepClosedDuringAnUploadGivesTheUnstoredBytesBack)
{
    art_.logoBytes = QByteArray("earlier");
    open();
    next_ = DesignerPickedImage{png(100, 100), "new.png", false};
    click("picker-tile-logo");
    EXPECT_EQ(art_.logoBytes, next_->bytes);
    delete step_;
    step_ = nullptr;
    EXPECT_EQ(art_.logoBytes, QByteArray("earlier"));
    // The upload outlives the step, so its time is played out to show that a late answer changes
    // no draft and makes no report.
    clock_.advance(kUploadMs);
    test::drainEvents();
    EXPECT_FALSE(draft_.logo);
    EXPECT_EQ(reports_, 0);
}

TEST_F(DesignerDesignStepTest, AnUploadFromTheChooserClosesItWithTheStoredFile)
{
    open();
    click("picker-tile-stamp");
    // The stamp tile opens the chooser instead of picking at once, so the file is needed only
    // before the chooser's upload tile is clicked.
    next_ = DesignerPickedImage{png(64, 64), "cup.png", false};
    click("chooser-upload-tile-stamp");
    clock_.advance(kUploadMs);
    test::drainEvents();
    EXPECT_EQ(findAnywhere("designer-image-chooser"), nullptr);
    ASSERT_TRUE(draft_.stamp);
    EXPECT_EQ(draft_.stamp->fileId, QStringLiteral("file-1"));
    EXPECT_EQ(uploads_, QStringList{"template_stamp:cup.png"});
}

TEST_F(DesignerDesignStepTest, TiersFillUpToTheStampCountAndARowKeepsItsBoxWhileTyping)
{
    open();
    EXPECT_NE(findAnywhere("reward-tier-final"), nullptr);
    for (int i = 0; i < 4; ++i) {
        click("reward-tier-add");
    }
    std::vector<int> thresholds;
    for (const RewardTier& tier : draft_.rewardTiers) {
        thresholds.push_back(tier.threshold);
    }
    // Five tiers after four adds: the step opened with one, and no further tier fits once each
    // number from 1 to 5 is taken.
    EXPECT_EQ(thresholds, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(findAnywhere("reward-tier-add")->isEnabled());

    // Leaves 1, 3, 4, 5, so index 1 now holds threshold 3. The add at the end fills the gap with
    // an empty tier 2, which takes index 1 and moves 3 to index 2.
    click("reward-tier-remove-2");
    QWidget* row = findAnywhere("reward-tier-3");
    auto* badge = qobject_cast<MerovinTextField*>(findAnywhere("reward-tier-badge-3"));
    ASSERT_NE(badge, nullptr);
    QTest::keyClicks(badge->lineEdit(), "10%");
    test::drainEvents();
    // Each key is reported and the draft shown again, so the same address proves the row was
    // updated in place. A rebuilt row would take the box away in the middle of typing.
    EXPECT_EQ(findAnywhere("reward-tier-3"), row);
    EXPECT_EQ(draft_.rewardTiers[1].threshold, 3);
    EXPECT_EQ(draft_.rewardTiers[1].badgeText, QStringLiteral("10%"));
    click("reward-tier-add");
    EXPECT_EQ(draft_.rewardTiers[1].threshold, 2);
    EXPECT_TRUE(draft_.rewardTiers[1].badgeText.isEmpty());
}

TEST_F(DesignerDesignStepTest, PointsHideTheStampTileAndTheStepperStopsAtItsEnds)
{
    TemplateDraft points;
    points.subtype = LoyaltySubtype::points;
    open(points);
    EXPECT_EQ(findAnywhere("picker-tile-stamp"), nullptr);
    // The stepper still exists for points but is hidden, unlike the stamp tile, which is not there
    // at all; hence the two kinds of check.
    EXPECT_FALSE(findAnywhere("stamp-count-plus")->isVisibleTo(&host_));

    draft_.subtype = LoyaltySubtype::stamps;
    draft_.stampCount = 12;
    step_->showDraft(draft_);
    test::drainEvents();
    EXPECT_NE(findAnywhere("picker-tile-stamp"), nullptr);
    EXPECT_FALSE(findAnywhere("stamp-count-plus")->isEnabled());
    EXPECT_TRUE(findAnywhere("stamp-count-minus")->isEnabled());
    draft_.stampCount = 2;
    step_->showDraft(draft_);
    test::drainEvents();
    EXPECT_FALSE(findAnywhere("stamp-count-minus")->isEnabled());
}

TEST(DesignerColorDialogTest, TypedHexMovesTheColourOnlyAtSixDigitsAndUseReturnsLowerCase)
{
    // Text that is no colour falls back to a default, which the box shows in capitals while
    // result() gives it in lower case.
    DesignerColorDialog dialog(QStringLiteral("nope"));
    dialog.show();
    EXPECT_EQ(dialog.result(), QStringLiteral("#d6322d"));
    auto* box = dialog.findChild<MerovinTextField*>(QStringLiteral("custom-color-hex"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("#D6322D"));
    // With everything selected, the first key replaces the old text. Five digits leave the colour
    // as it was; the sixth makes 12ab56 a full value, and the box keeps it as typed.
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), "12ab5");
    EXPECT_EQ(dialog.result(), QStringLiteral("#d6322d"));
    QTest::keyClicks(box->lineEdit(), "6");
    EXPECT_EQ(dialog.result(), QStringLiteral("#12ab56"));
    EXPECT_EQ(box->text(), QStringLiteral("12ab56"));
}

} // namespace
} // namespace merovin
