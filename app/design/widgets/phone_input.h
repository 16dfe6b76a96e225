#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "app/design/widgets/merovin_form.h"

namespace merovin {

class MerovinTextController;
class MerovinTextField;

struct PhoneInputData {
    QString initialValue;
    std::optional<QString> dialCode;
    std::function<void(const QString&)> onChanged;
    bool required = false;
    QString label;
};

// The phone field of member forms: starts with the business's dial code and reports the trimmed number
// (empty while only a dial code is there) on every change.
class PhoneInput : public MerovinFormField {
    Q_OBJECT
public:
    explicit PhoneInput(const PhoneInputData& data, QWidget* parent = nullptr);

    bool validate() override;
    MerovinTextField* textField() const { return field_; }
    MerovinTextController* controller() const { return controller_; }
    // The text the field starts with.
    static QString startingText(const QString& initialValue, const std::optional<QString>& dialCode);
    // The validator's answer for a text.
    static std::optional<QString> validateText(const QString& text, bool required);

private:
    PhoneInputData data_;
    MerovinTextController* controller_;
    MerovinTextField* field_;
};

} // namespace merovin
