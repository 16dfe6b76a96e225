/*
 * Binds an integer to a digits-only text field with optional minus and plus buttons. The text
 * controller holds the live text, while options_.value holds the number last given by the caller,
 * which stands in when the text does not parse. Typing is reported unclamped; submitting, losing
 * focus and the buttons bring the number into its bounds. The button actions depend on the current
 * number, so they are refreshed after a change of text.
 */
#include "app/design/widgets/merovin_number_field.h"

#include <QHBoxLayout>
#include <QLineEdit>

#include "app/design/theme/merovin_field_metrics.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_kit_texts.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"

namespace merovin {

int merovinClamp(int value, std::optional<int> min, std::optional<int> max)
{
    // A missing bound leaves that side open: 12 with max 10 gives 10, and 12 with only min 1 stays
    // 12.
    if (min && value < *min) {
        return *min;
    }
    if (max && value > *max) {
        return *max;
    }
    return value;
}

MerovinNumberField::MerovinNumberField(const MerovinNumberFieldOptions& options, QWidget* parent)
    : MerovinFormField(parent), options_(options),
      controller_(new MerovinTextController(QString::number(options.value), this))
{
    MerovinTextFieldOptions fieldOptions;
    fieldOptions.controller = controller_;
    fieldOptions.label = options.label;
    fieldOptions.helper = options.helper;
    fieldOptions.keyboardType = MerovinKeyboardType::number;
    fieldOptions.inputFormatters = {merovinDigitsOnly()};
    fieldOptions.textAlign = options.showButtons ? Qt::AlignHCenter : Qt::AlignLeft;
    // Reports the number as typed, even out of bounds, so typing 1 on the way to 15 is not forced
    // up to a minimum of 10. Empty text is reported as nullopt.
    fieldOptions.onChanged = [this](const QString&) {
        refreshButtons();
        if (options_.onChanged) {
            options_.onChanged(parsed());
        }
    };
    fieldOptions.onSubmitted = [this](const QString&) { commit(); };
    field_ = new MerovinTextField(fieldOptions);
    field_->onFocusLost = [this] { commit(); };
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kFieldMetrics.numberGap);
    if (options.showButtons) {
        minus_ = new MerovinIconButton(MerovinIcon::filled("remove"), merovinKitText(MerovinKitText::decrease), {});
        minus_->setObjectName("merovin-number-minus");
        plus_ = new MerovinIconButton(MerovinIcon::filled("add"), merovinKitText(MerovinKitText::increase), {});
        plus_->setObjectName("merovin-number-plus");
        field_->setFixedWidth(options.width.value_or(kFieldMetrics.numberWidth));
        row->addWidget(minus_);
        row->addWidget(field_);
        row->addWidget(plus_);
        row->addStretch(1);
    } else {
        if (options.width) {
            field_->setFixedWidth(*options.width);
        }
        row->addWidget(field_);
        if (options.width) {
            row->addStretch(1);
        }
    }
    setFocusProxy(field_);
    refreshButtons();
}

QString MerovinNumberField::text() const
{
    return controller_->text();
}

std::optional<int> MerovinNumberField::parsed() const
{
    bool ok = false;
    // toInt fails on empty text and on digits beyond the range of int; both give nullopt.
    const int value = controller_->text().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

int MerovinNumberField::currentValue() const
{
    return parsed().value_or(options_.value);
}

void MerovinNumberField::replaceText(int value)
{
    controller_->setText(QString::number(value));
}

void MerovinNumberField::commit()
{
    const std::optional<int> value = parsed();
    if (!value) {
        return;
    }
    const int clamped = merovinClamp(*value, options_.min, options_.max);
    if (clamped != *value) {
        replaceText(clamped);
        refreshButtons();
        if (options_.onChanged) {
            options_.onChanged(clamped);
        }
    }
}

void MerovinNumberField::step(int delta)
{
    // Steps from the typed number, or from the caller's when the text does not parse. With max 10,
    // a step of 1 from 10 gives 10 again and still reports it.
    const int next = merovinClamp(currentValue() + delta, options_.min, options_.max);
    replaceText(next);
    refreshButtons();
    if (options_.onChanged) {
        options_.onChanged(next);
    }
}

void MerovinNumberField::setValue(int value)
{
    // Compares with the caller's last value, not with the text, so passing the same value again
    // leaves a number being typed alone.
    if (value == options_.value) {
        return;
    }
    options_.value = value;
    // Text that already reads as this number is kept, such as 007 for 7.
    if (parsed() != value) {
        replaceText(value);
    }
    refreshButtons();
}

void MerovinNumberField::refreshButtons()
{
    if (!minus_) {
        return;
    }
    const int value = currentValue();
    const bool canDecrease = !options_.min || value > *options_.min;
    const bool canIncrease = !options_.max || value < *options_.max;
    // At value 0 with min 0, minus gets an empty function; the check on minus_ above covers plus_
    // too, as both are made together.
    minus_->setOnPressed(canDecrease ? std::function<void()>([this] { step(-1); }) : std::function<void()>());
    plus_->setOnPressed(canIncrease ? std::function<void()>([this] { step(1); }) : std::function<void()>());
}

} // namespace merovin
