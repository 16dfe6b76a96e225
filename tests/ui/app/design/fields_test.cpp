/*
 * Checks the kit's input fields by typing and clicking in the fixture window and comparing the
 * shown text with what the callbacks reported. Number fields report while the user types but clamp
 * only when editing ends, and several tests rely on that order. Phone input builds on the text
 * field and adds a starting dial code and its own validation. The right-to-left tests look at
 * alignment flags and also at where the floating label is actually drawn. The rules for counting,
 * cutting and validating text are tested without the fixture.
 */
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "app/design/theme/merovin_field_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/theme/mobile_app_theme.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_field_decoration.h"
#include "app/design/widgets/merovin_number_field.h"
#include "app/design/widgets/merovin_search_field.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/design/widgets/merovin_text_limits.h"
#include "app/design/widgets/phone_input.h"
#include "app/utils/phone_match.h"
#include "kit_fixture.h"

using namespace merovin;

using FieldTest = KitWindow;

namespace {

// Makes a shown number field that starts at 3 and appends each reported value to `reports`; an
// empty bound means no limit on that side. Only the pointer is captured, so the list must exist
// for as long as the field can report.
MerovinNumberField* numberField(QWidget* parent, std::optional<int> min, std::optional<int> max,
                                QList<std::optional<int>>* reports, bool buttons = false)
{
    MerovinNumberFieldOptions options;
    options.value = 3;
    options.min = min;
    options.max = max;
    options.showButtons = buttons;
    options.onChanged = [reports](std::optional<int> v) { reports->append(v); };
    auto* field = new MerovinNumberField(options, parent);
    field->show();
    return field;
}

} // namespace

TEST(DefaultFont, AnUnstyledLabelAndANewLineEditShowTheKitsBodyFontOnceItIsTheDefault)
{
    // The application font is global, so it is saved here and put back at the end. Otherwise later
    // tests would run with the kit's font.
    const QFont before = QApplication::font();
    useMerovinFontByDefault();
    ensureMerovinFonts();
    QLabel label(QStringLiteral("Ana"));
    QLineEdit edit;
    for (QWidget* widget : {static_cast<QWidget*>(&label), static_cast<QWidget*>(&edit)}) {
        // QFontInfo describes the font really used, not the one asked for. The check therefore
        // fails if the kit's font wasn't loaded and Qt fell back to another.
        const QFontInfo shown(widget->font());
        EXPECT_EQ(shown.family(), kGeist);
        EXPECT_EQ(shown.pixelSize(), 14);
    }
    // The compact theme keeps the platform's own font.
    EXPECT_EQ(mobileDarkTheme().fontFamily, QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    QApplication::setFont(before);
}

TEST_F(FieldTest, NumberFieldClampsWhenEditingEnds)
{
    QList<std::optional<int>> reports;
    MerovinNumberField* field = numberField(content_, 1, 31, &reports);
    QLineEdit* edit = field->textField()->lineEdit();
    edit->setFocus();
    // With everything selected, typing replaces the starting 3. Without it the digits would be
    // added to that value.
    edit->selectAll();
    QTest::keyClicks(edit, "45");
    EXPECT_EQ(field->text(), "45");
    // The value is above the maximum of 31 and is still reported, because clamping during typing
    // would get in the way of numbers that are not finished. Return then corrects both the text
    // and the report.
    EXPECT_EQ(reports.last(), 45);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(field->text(), "31");
    EXPECT_EQ(reports.last(), 31);

    edit->selectAll();
    QTest::keyClicks(edit, "0");
    // Losing the focus is the other way to end an edit, and it clamps in the same way: 0 rises to
    // the minimum of 1.
    edit->clearFocus();
    EXPECT_EQ(field->text(), "1");
    EXPECT_EQ(reports.last(), 1);
}

TEST_F(FieldTest, NumberFieldRefusesSignsAndReportsNoneWhenEmpty)
{
    QList<std::optional<int>> reports;
    MerovinNumberField* field = numberField(content_, 0, std::nullopt, &reports);
    QLineEdit* edit = field->textField()->lineEdit();
    edit->setFocus();
    QTest::keyClicks(edit, "-");
    EXPECT_EQ(field->text(), "3");
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // An emptied field reports no value at all, which differs from reporting 0 or the minimum.
    EXPECT_EQ(reports.last(), std::nullopt);
    // The count is taken before the focus leaves, to show that ending the edit on an empty field
    // neither fills in the minimum nor sends another report.
    const qsizetype count = reports.size();
    edit->clearFocus();
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(reports.size(), count);
}

TEST_F(FieldTest, NumberButtonsStepAndStopAtTheBounds)
{
    QList<std::optional<int>> reports;
    MerovinNumberField* field = numberField(content_, 2, 4, &reports, true);
    // From 3, one step up reaches the maximum of 4 and switches the plus button off. Two steps
    // down then reach 2, where the minus button goes off too.
    QTest::mouseClick(field->plusButton(), Qt::LeftButton);
    EXPECT_EQ(field->text(), "4");
    EXPECT_FALSE(field->plusButton()->enabledForPress());
    QTest::mouseClick(field->minusButton(), Qt::LeftButton);
    QTest::mouseClick(field->minusButton(), Qt::LeftButton);
    EXPECT_EQ(field->text(), "2");
    EXPECT_FALSE(field->minusButton()->enabledForPress());
    field->setValue(4);
    EXPECT_EQ(field->text(), "4");
}

TEST(TextLimitTest, CountsGraphemesNotCodeUnits)
{
    // This string takes many bytes and several code units, but a reader sees one character, and
    // the limit has to count it as one.
    const QString family =
        QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
    EXPECT_EQ(merovinGraphemeCount(family), 1);
    EXPECT_EQ(merovinGraphemeCount("e\u0301a"), 2);
    // The arguments are the text before the edit, the text after it and the limit. Two letters and
    // one grapheme make 3, so the edit is kept whole, while "abcd" has 4 and ends up as "abc".
    EXPECT_EQ(merovinLimitEdit("ab", "ab" + family, 3), "ab" + family);
    EXPECT_EQ(merovinLimitEdit("abc", "abcd", 3), "abc");
    EXPECT_EQ(merovinLimitEdit("a", "abcd", 3), "abc");
}

TEST_F(FieldTest, TextFieldEnforcesMaxLengthAndShowsValidatorErrors)
{
    MerovinTextController controller;
    MerovinTextFieldOptions options;
    options.controller = &controller;
    options.label = "Title";
    options.required = true;
    options.maxLength = 5;
    options.validator = [](const QString& text) -> std::optional<QString> {
        return text.isEmpty() ? std::optional<QString>("Required") : std::nullopt;
    };
    auto* field = new MerovinTextField(options, content_);
    field->show();
    // Being required adds the asterisk to the label shown, while the option itself stays "Title".
    EXPECT_EQ(field->frame()->decoration().label, "Title *");
    EXPECT_FALSE(field->validate());
    // The validator's message is kept by the field after `validate()` and also turns the outline
    // to the error colour.
    EXPECT_EQ(field->errorText(), "Required");
    EXPECT_EQ(field->frame()->currentOutline().color, palette::color(palette::kError));
    field->lineEdit()->setFocus();
    QTest::keyClicks(field->lineEdit(), "abcdefgh");
    // Eight keys are sent and five characters stay. The controller is read here, so the limit
    // holds for the stored text and not just for what is displayed.
    EXPECT_EQ(controller.text(), "abcde");
    EXPECT_TRUE(field->validate());
    EXPECT_EQ(field->frame()->currentOutline().width, 1.5);
}

TEST_F(FieldTest, SecretFieldRevealsWithItsEyeButton)
{
    MerovinTextController controller("secret");
    MerovinTextFieldOptions options;
    options.controller = &controller;
    options.obscure = true;
    options.maxLines = 4;
    auto* field = new MerovinTextField(options, content_);
    field->show();
    // Four lines were asked for, but hiding text relies on the echo mode of QLineEdit, so an
    // obscured field must use one in spite of `maxLines`. The assertion stops the test before the
    // pointer is used.
    ASSERT_NE(field->lineEdit(), nullptr);
    EXPECT_EQ(field->lineEdit()->echoMode(), QLineEdit::Password);
    auto* eye = field->findChild<MerovinIconButton*>();
    EXPECT_EQ(eye->toolTip(), "Show password");
    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_EQ(field->lineEdit()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(eye->toolTip(), "Hide password");
}

TEST_F(FieldTest, SearchFieldClearButtonEmptiesAndReportsBeforeOnClear)
{
    QStringList calls;
    MerovinSearchFieldOptions options;
    options.onChanged = [&](const QString& text) { calls << "changed:" + text; };
    options.onClear = [&] { calls << "clear"; };
    auto* field = new MerovinSearchField(options, content_);
    field->show();
    EXPECT_FALSE(field->clearShown());
    QTest::keyClicks(field->lineEdit(), "a");
    EXPECT_TRUE(field->clearShown());
    QTest::mouseClick(field->findChild<QWidget*>("merovin-search-clear"), Qt::LeftButton);
    // Clearing first reports the empty text and then calls `onClear`, so a handler of the second
    // can count on the change having been reported.
    EXPECT_EQ(calls, QStringList({"changed:a", "changed:", "clear"}));
    EXPECT_FALSE(field->clearShown());
}

TEST_F(FieldTest, PhoneInputStartsWithTheDialCodeAndProducesE164)
{
    QStringList reports;
    PhoneInputData data;
    data.dialCode = "+385";
    data.label = "Phone";
    data.required = true;
    data.onChanged = [&](const QString& phone) { reports << phone; };
    auto* input = new PhoneInput(data, content_);
    input->show();
    // The dial code is followed by a space, ready for the number. Putting it there is not an edit
    // by the user, so nothing has been reported yet.
    EXPECT_EQ(input->controller()->text(), "+385 ");
    EXPECT_TRUE(reports.isEmpty());
    // A dial code alone counts as an empty field, so a required input complains that it is missing
    // and not that the number is invalid.
    EXPECT_FALSE(input->validate());
    EXPECT_EQ(input->textField()->errorText(), "This field is required");

    QLineEdit* edit = input->textField()->lineEdit();
    edit->setFocus();
    // Moves the cursor behind the dial code without selecting anything. Typing over a selection
    // would replace the prefix.
    edit->end(false);
    QTest::keyClicks(edit, "91 234 5678");
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.last(), "+385 91 234 5678");
    // The report keeps the spaces as typed; converting it to E.164 removes them.
    EXPECT_EQ(toE164(reports.last(), QString("+385")), std::optional<QString>("+385912345678"));
    EXPECT_TRUE(input->validate());
}

TEST_F(FieldTest, AddressAndPhoneFieldsReadLeftToRightInARightToLeftWindow)
{
    // The direction is set on the window, so the fields inherit it. Those for addresses and phone
    // numbers must override it, and the plain text field shows that the others still follow.
    window_->setLayoutDirection(Qt::RightToLeft);
    const auto fieldFor = [this](MerovinKeyboardType type) {
        MerovinTextFieldOptions options;
        options.keyboardType = type;
        options.placeholder = "https://example.com";
        auto* field = new MerovinTextField(options, content_);
        field->show();
        return field;
    };
    EXPECT_EQ(fieldFor(MerovinKeyboardType::url)->lineEdit()->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(fieldFor(MerovinKeyboardType::email)->lineEdit()->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(fieldFor(MerovinKeyboardType::text)->lineEdit()->layoutDirection(), Qt::RightToLeft);
    PhoneInputData data;
    data.dialCode = "+385";
    auto* phone = new PhoneInput(data, content_);
    phone->show();
    EXPECT_EQ(phone->textField()->lineEdit()->layoutDirection(), Qt::LeftToRight);
}

// The mean x of what is drawn above a field's box: its floating label's upper half.
static double floatingLabelCentre(MerovinTextField* field)
{
    // The background is taken from the middle of the top row, so the label must not reach that
    // point. Each differing pixel adds its x: pixels at 10, 11 and 12 give a mean of 11. If
    // nothing was drawn, the result is -1, which is no valid position.
    const QImage image = field->frame()->grab().toImage();
    const QRgb background = image.pixel(image.width() / 2, 0);
    double sum = 0;
    int count = 0;
    for (int y = 0; y < kFieldMetrics.floatingLabelRoom; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                sum += x;
                ++count;
            }
        }
    }
    return count > 0 ? sum / count : -1;
}

TEST_F(FieldTest, InARightToLeftWindowTheLabelAndTheTypedTextSitAtTheRightEdge)
{
    window_->setLayoutDirection(Qt::RightToLeft);
    for (const MerovinKeyboardType type : {MerovinKeyboardType::name, MerovinKeyboardType::phone}) {
        auto* controller = new MerovinTextController(QStringLiteral("+385 91 000 0090"), content_);
        MerovinTextFieldOptions options;
        options.controller = controller;
        options.label = QStringLiteral("الهاتف");
        options.keyboardType = type;
        auto* field = new MerovinTextField(options, content_);
        field->setGeometry(0, 0, 400, field->sizeHint().height());
        field->show();
        test::drainEvents(2);
        EXPECT_TRUE(field->lineEdit()->alignment() & Qt::AlignRight) << int(type);
        // Without AlignAbsolute, Qt swaps left and right according to the widget's direction. The
        // flag pins the text to the right edge for the name and the phone number alike.
        EXPECT_TRUE(field->lineEdit()->alignment() & Qt::AlignAbsolute) << "whatever the text reads in";
        const double centre = floatingLabelCentre(field);
        // In a field 400 pixels wide the centre of the label must lie beyond 300. In the
        // left-to-right case below it must lie before 100.
        EXPECT_GT(centre, field->width() * 3 / 4.0) << "the floating label is at the right edge";
        delete field;
    }
    window_->setLayoutDirection(Qt::LeftToRight);
    MerovinTextFieldOptions options;
    options.controller = new MerovinTextController(QStringLiteral("Ana"), content_);
    options.label = QStringLiteral("Name");
    auto* field = new MerovinTextField(options, content_);
    field->setGeometry(0, 0, 400, field->sizeHint().height());
    field->show();
    test::drainEvents(2);
    EXPECT_TRUE(field->lineEdit()->alignment() & Qt::AlignLeft);
    EXPECT_LT(floatingLabelCentre(field), field->width() / 4.0);
}

TEST(PhoneInputRulesTest, StartingTextAndValidation)
{
    // Blank text gives way to the dial code, trimmed and followed by one space. Text with any
    // content is returned untouched, including its outer spaces, and without a dial code blank
    // text becomes empty.
    EXPECT_EQ(PhoneInput::startingText("   ", QString(" +49 ")), "+49 ");
    EXPECT_EQ(PhoneInput::startingText(" 0911 ", QString("+49")), " 0911 ");
    EXPECT_EQ(PhoneInput::startingText("", std::nullopt), "");
    // Four digits after the dial code are too few. A lone dial code is treated as empty, so it
    // passes unless the field is required. Letters make the text invalid even when enough digits
    // follow.
    EXPECT_EQ(PhoneInput::validateText("+1 1234", false), std::optional<QString>("Enter a valid phone number"));
    EXPECT_EQ(PhoneInput::validateText("+385 ", false), std::nullopt);
    EXPECT_EQ(PhoneInput::validateText("+385 ", true), std::optional<QString>("This field is required"));
    EXPECT_EQ(PhoneInput::validateText("+385 abc 123456", false), std::optional<QString>("Enter a valid phone number"));
}
