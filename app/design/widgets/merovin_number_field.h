#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "app/design/widgets/merovin_form.h"

namespace merovin {

class MerovinTextController;
class MerovinTextField;
class MerovinIconButton;

struct MerovinNumberFieldOptions {
    std::optional<QString> label;
    QString helper;
    int value = 0;
    std::optional<int> min;
    std::optional<int> max;
    std::optional<int> width;
    bool showButtons = false;
    std::function<void(std::optional<int>)> onChanged;
};

// The value clamped into the optional bounds.
int merovinClamp(int value, std::optional<int> min, std::optional<int> max);

// The integer field: digits only, reports every edit, clamps to its bounds when editing ends.
class MerovinNumberField : public MerovinFormField {
    Q_OBJECT
public:
    explicit MerovinNumberField(const MerovinNumberFieldOptions& options, QWidget* parent = nullptr);

    bool validate() override { return true; }
    // The caller's new value (a rebuild with another value).
    void setValue(int value);
    // The typed value, or the caller's value when the text is empty or not a number.
    int currentValue() const;
    void commit();
    void step(int delta);
    QString text() const;
    MerovinTextField* textField() const { return field_; }
    MerovinIconButton* minusButton() const { return minus_; }
    MerovinIconButton* plusButton() const { return plus_; }

private:
    std::optional<int> parsed() const;
    void replaceText(int value);
    void refreshButtons();

    MerovinNumberFieldOptions options_;
    MerovinTextController* controller_;
    MerovinTextField* field_;
    MerovinIconButton* minus_ = nullptr;
    MerovinIconButton* plus_ = nullptr;
};

} // namespace merovin
