/*
 * A phone number field wrapped as a form field. The starting text goes into a text controller that
 * the inner text field shares; each change of the controller is normalised by phoneOrEmpty() and
 * passed to onChanged. Validation uses the same normalised form, so what is checked matches what
 * is reported.
 */
#include "app/design/widgets/phone_input.h"

#include <QVBoxLayout>

#include "app/design/widgets/merovin_kit_texts.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/utils/dial_code.h"

namespace merovin {

QString PhoneInput::startingText(const QString& initialValue, const std::optional<QString>& dialCode)
{
    // A value of blanks alone counts as none; any other is kept as it is, untrimmed. Without one,
    // "+49" becomes "+49 ", ready for the number to follow.
    if (!initialValue.trimmed().isEmpty()) {
        return initialValue;
    }
    const QString code = dialCode.value_or(QString()).trimmed();
    return code.isEmpty() ? QString() : code + " ";
}

std::optional<QString> PhoneInput::validateText(const QString& text, bool required)
{
    const QString phone = phoneOrEmpty(text);
    // An empty number skips the format check, so an optional field may stay empty and a required
    // one gets the "required" message, not the "invalid" one.
    if (!phone.isEmpty() && !looksLikePhoneNumber(phone)) {
        return merovinKitText(MerovinKitText::invalidPhoneNumber);
    }
    if (phone.isEmpty() && required) {
        return merovinKitText(MerovinKitText::fieldRequired);
    }
    return std::nullopt;
}

PhoneInput::PhoneInput(const PhoneInputData& data, QWidget* parent)
    : MerovinFormField(parent), data_(data),
      controller_(new MerovinTextController(startingText(data.initialValue, data.dialCode), this))
{
    MerovinTextFieldOptions options;
    options.controller = controller_;
    options.label = data.label;
    options.placeholder = merovinKitText(MerovinKitText::enterPhoneNumber);
    options.required = data.required;
    options.keyboardType = MerovinKeyboardType::phone;
    const bool required = data.required;
    // Captures just the flag, so the validator does not depend on this widget's lifetime.
    options.validator = [required](const QString& text) { return validateText(text, required); };
    field_ = new MerovinTextField(options);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field_);
    setFocusProxy(field_);
    // Every change of text or selection reports the number; the starting text is not reported.
    connect(controller_, &MerovinTextController::changed, this, [this] {
        if (data_.onChanged) {
            data_.onChanged(phoneOrEmpty(controller_->text()));
        }
    });
}

bool PhoneInput::validate()
{
    return field_->validate();
}

} // namespace merovin
