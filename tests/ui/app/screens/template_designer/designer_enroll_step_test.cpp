/*
 * Works the sign-up step's boxes and reads the draft it reports, then checks the form preview that
 * is drawn from the same settings. Each report replaces the fixture's draft and goes straight back
 * into the step, so what a test reads is also what the step was last given to show. The preview
 * tests build an EnrollFormPreview of their own from a copy of the draft's form and compare its
 * height at one fixed width, and in one case its pixels.
 */
#include "app/design/widgets/merovin_text_field.h"
#include "app/screens/template_designer/designer_controller.h"
#include "app/screens/template_designer/steps/designer_enroll_step.h"
#include "app/services/templates/template_publish_flow.h"
#include "app/widgets/enroll_qr/enroll_form_preview.h"
#include "tests/support/event_pump.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// The sign-up step over the designer's first draft; each report is stored and shown again.
class DesignerEnrollStepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // step_ is still null until make_unique returns, so the step must not report while it is
        // being built.
        step_ = std::make_unique<DesignerEnrollStep>(draft_, [this](TemplateDraft next) {
            draft_ = next;
            step_->showDraft(draft_);
        });
        step_->resize(680, 900);
        step_->show();
        test::drainEvents();
    }

    QCheckBox* box(const QString& key) const { return step_->findChild<QCheckBox*>(key); }
    // Keeps the order of the form, so a comparison checks the position of a field as well as its
    // presence.
    std::vector<QString> labels() const
    {
        std::vector<QString> out;
        for (const EnrollFieldSpec& field : draft_.enroll.fields) {
            out.push_back(field.label);
        }
        return out;
    }
    void toggle(const QString& key)
    {
        test::drainEvents();
        QCheckBox* widget = box(key);
        ASSERT_NE(widget, nullptr) << key.toStdString();
        // click() does nothing on a disabled box, so a "required" box can be switched only while
        // its field is part of the form.
        widget->click();
        test::drainEvents();
    }

    // Declared before step_ so that it is destroyed after it and outlives the step whose callback
    // writes to it.
    TemplateDraft draft_ = DesignerController::initialDraft();
    std::unique_ptr<DesignerEnrollStep> step_;
};

TEST_F(DesignerEnrollStepTest, AnEmailCheckedAgainReturnsOptionalInEnglishBeforeThePhone)
{
    EXPECT_FALSE(box("enroll-field-name")->isEnabled());
    EXPECT_FALSE(box("enroll-field-name-required")->isEnabled());
    toggle("enroll-field-email");
    EXPECT_EQ(labels(), (std::vector<QString>{"Full name", "Phone number"}));
    EXPECT_FALSE(box("enroll-field-email-required")->isEnabled());
    EXPECT_FALSE(box("enroll-field-email-required")->isChecked());
    toggle("enroll-field-email");
    // The e-mail returns to its place between name and phone instead of going to the end, and it
    // returns as optional.
    EXPECT_EQ(labels(), (std::vector<QString>{"Full name", "E-mail", "Phone number"}));
    EXPECT_FALSE(draft_.enroll.requiredFor(EnrollFieldType::email));
    toggle("enroll-field-email-required");
    EXPECT_TRUE(draft_.enroll.requiredFor(EnrollFieldType::email));
    toggle("enroll-field-sex");
    // The field's type and key say sex, but its label reads Gender; newly added, it comes last.
    EXPECT_EQ(labels().back(), QStringLiteral("Gender"));
}

TEST_F(DesignerEnrollStepTest, BoxesKeepTheTextAsTypedAndALookLeavesTheFormAlone)
{
    auto* title = step_->findChild<MerovinTextField*>("enroll-title-field");
    ASSERT_NE(title, nullptr);
    QTest::keyClicks(title->lineEdit(), " Join us ");
    // The outer spaces must survive because the draft is shown again after each key. If it were
    // trimmed, "Join " would come back as "Join" and the next letters would make "Joinus".
    EXPECT_EQ(draft_.enroll.title, QStringLiteral(" Join us "));
    auto* terms = step_->findChild<MerovinTextField*>("enroll-terms-field");
    QTest::keyClicks(terms->lineEdit(), "cafe.example/terms");
    EXPECT_EQ(draft_.enroll.termsUrl, QStringLiteral("cafe.example/terms"));
    // The chosen look is stored in enrollPresetId, beside the form and not in it, so this copy
    // must still be equal after the click.
    const EnrollConfig before = draft_.enroll;
    QWidget* dark = step_->findChild<QWidget*>("enroll-preset-dark");
    ASSERT_NE(dark, nullptr);
    QTest::mouseClick(dark, Qt::LeftButton, {}, dark->rect().center());
    test::drainEvents();
    EXPECT_EQ(draft_.enrollPresetId, QStringLiteral("dark"));
    EXPECT_EQ(draft_.enroll, before);
}

TEST_F(DesignerEnrollStepTest, ALinkTheFormCannotUseSaysSoUnderItsBox)
{
    auto* privacy = step_->findChild<MerovinTextField*>(QStringLiteral("enroll-privacy-field"));
    ASSERT_NE(privacy, nullptr);
    auto* editor = qobject_cast<QLineEdit*>(privacy->editorWidget());
    QTest::keyClicks(editor, QStringLiteral("not a link"));
    test::drainEvents();
    EXPECT_EQ(privacy->errorText(), QStringLiteral("That does not look like a website address."));
    editor->clear();
    // An address without a scheme is accepted and stored just as it was typed.
    QTest::keyClicks(editor, QStringLiteral("cafe-nord.example/privacy"));
    test::drainEvents();
    EXPECT_EQ(privacy->errorText(), QString());
    EXPECT_EQ(draft_.enroll.privacyUrl, QStringLiteral("cafe-nord.example/privacy"));
}

TEST_F(DesignerEnrollStepTest, ALongFormTitleWrapsInThePreviewInsteadOfBeingCut)
{
    EnrollConfig config = draft_.enroll;
    config.title = QStringLiteral("Join");
    EnrollFormPreview preview(publishedEnrollPreset(QStringLiteral("dark")), config, QStringLiteral("Kavana"), QImage(),
                              std::nullopt);
    // Both heights are taken at a width of 360, so the title is the one thing that differs. A
    // title cut to one line would leave the height unchanged.
    const int shortHeight = preview.heightForWidth(360);
    config.title = QStringLiteral("Join the coffee club and collect stamps every time you visit us");
    preview.setContent(publishedEnrollPreset(QStringLiteral("dark")), config);
    EXPECT_GT(preview.heightForWidth(360), shortHeight);
}

TEST_F(DesignerEnrollStepTest, ASubtitleIsDrawnUnderTheTitleAndABlankOneTakesNoRoom)
{
    EnrollConfig config = draft_.enroll;
    const EnrollPreset dark = publishedEnrollPreset(QStringLiteral("dark"));
    EnrollFormPreview preview(dark, config, QStringLiteral("Kavana"), QImage(), std::nullopt);
    preview.resize(360, preview.heightForWidth(360));
    const int plain = preview.heightForWidth(360);
    const QImage without = preview.grab().toImage();

    // Three spaces must count as no subtitle, giving the same height as before.
    config.subtitle = QStringLiteral("   ");
    preview.setContent(dark, config);
    EXPECT_EQ(preview.heightForWidth(360), plain);

    config.subtitle = QStringLiteral(" Sixth coffee on us ");
    preview.setContent(dark, config);
    EXPECT_GT(preview.heightForWidth(360), plain);
    // The picture is grabbed at the widget's present size, so it first has to grow to the height
    // the subtitle asks for.
    preview.resize(360, preview.heightForWidth(360));
    const QImage with = preview.grab().toImage();
    // The band under the title, where the first field began before, now carries the subtitle's text.
    const int top = without.height() * 45 / 100;
    // Both crops use rows worked out from the picture without a subtitle, as rows taken from the
    // taller one would lie elsewhere. For a height of 600 the band starts at row 270 and is 42
    // rows high.
    const int bottom = without.height() * 52 / 100;
    EXPECT_NE(with.copy(0, top, with.width(), bottom - top), without.copy(0, top, without.width(), bottom - top));
}

} // namespace
} // namespace merovin
