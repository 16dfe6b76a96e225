#pragma once

#include <QDate>
#include <QPointer>
#include <QTime>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

#include "app/design/widgets/merovin_choice.h"
#include "app/design/widgets/merovin_choice_sheet.h"
#include "app/design/widgets/merovin_field_decoration.h"
#include "app/design/widgets/merovin_form.h"
#include "app/design/widgets/merovin_tap_target.h"
#include "app/l10n/app_l10n.h"
#include "platform/async/task_scope.h"

namespace merovin {

class MerovinText;

// The field-looking box of the picker fields: shows a value or a placeholder and opens a chooser.
class MerovinPickerBox : public MerovinTapTarget {
    Q_OBJECT
public:
    MerovinPickerBox(const MerovinFieldDecoration& decoration, std::optional<QString> value,
                     std::optional<QString> placeholder, std::function<void()> onTap, const QString& semanticLabel = {},
                     QWidget* parent = nullptr);
    void setValueText(std::optional<QString> value);
    QString shownText() const;
    MerovinInputFrame* frame() const { return frame_; }
    void setDecoration(const MerovinFieldDecoration& decoration);

protected:
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    void refresh();

    std::optional<QString> value_;
    std::optional<QString> placeholder_;
    MerovinInputFrame* frame_;
    MerovinText* text_;
};

// The date field's text: the locale's "yMMMd" form (Mar 5, 2025 in US English), by default in the
// application's current locale.
QString merovinFormatDate(const QDate& date, const AppLocale& locale = AppL10n::locale());
// "07:00" for hour 7.
QString merovinHourText(int hour);

struct MerovinDateFieldData {
    std::optional<QString> label;
    std::optional<QDate> date;
    std::function<void(const QDate&)> onChanged;
    QDate firstDate;
    QDate lastDate;
    std::optional<QString> placeholder;
};

class MerovinDateField : public QWidget {
    Q_OBJECT
public:
    explicit MerovinDateField(const MerovinDateFieldData& data, QWidget* parent = nullptr);
    MerovinPickerBox* box() const { return box_; }
    // Shows another date in place (the picker then opens at it).
    void setDate(const std::optional<QDate>& date);
    // The day the picker opens at: the date, else today, moved into the range.
    static QDate startDate(const std::optional<QDate>& date, const QDate& first, const QDate& last, const QDate& today);

private:
    MerovinDateFieldData data_;
    MerovinPickerBox* box_;
    TaskScope scope_{this};
};

struct MerovinTimeFieldData {
    std::optional<QString> label;
    std::optional<QTime> time;
    std::function<void(const QTime&)> onChanged;
    bool hoursOnly = false;
    std::optional<bool> use24HourFormat;
};

class MerovinTimeField : public QWidget {
    Q_OBJECT
public:
    explicit MerovinTimeField(const MerovinTimeFieldData& data, QWidget* parent = nullptr);
    MerovinPickerBox* box() const { return box_; }
    static QString shownText(const MerovinTimeFieldData& data);

private:
    MerovinTimeFieldData data_;
    MerovinPickerBox* box_;
    TaskScope scope_{this};
};

// The dropdown over labels; MerovinDropdownField maps it to values and keeps the form value.
class MerovinDropdownFieldBase : public MerovinFormField {
    Q_OBJECT
public:
    bool validate() override { return true; }
    MerovinPickerBox* box() const { return box_; }

protected:
    MerovinDropdownFieldBase(QWidget* parent);
    void build(const std::optional<QString>& label, const QString& hint, const QString& helper, bool loading,
               std::function<void()> onOpen);
    void setShown(std::optional<QString> text);

private:
    MerovinPickerBox* box_ = nullptr;
};

struct MerovinDropdownOptions {
    QString key;
    std::optional<QString> label;
    QString hint;
    QString helper;
    bool loading = false;
    bool searchable = false;
    QString sheetTitle;
};

template <typename T>
class MerovinDropdownField : public MerovinDropdownFieldBase {
public:
    MerovinDropdownField(std::function<void(const std::optional<T>&)> onChanged, QList<MerovinChoice<T>> options,
                         std::optional<T> value, MerovinDropdownOptions named = {},
                         std::function<QString(const T&)> labelOf = {}, QWidget* parent = nullptr)
        : MerovinDropdownFieldBase(parent), onChanged_(std::move(onChanged)), options_(std::move(options)),
          initial_(value), value_(value), named_(std::move(named)), labelOf_(std::move(labelOf))
    {
        if (!named_.key.isEmpty()) {
            setObjectName(named_.key);
        }
        build(named_.label, named_.hint, named_.helper, named_.loading,
              onChanged_ ? std::function<void()>([this] { open(); }) : std::function<void()>());
        refresh();
    }

    std::optional<T> value() const { return value_; }
    // The caller's new value (a rebuild with another value); adopted without a change notice.
    void setValue(const std::optional<T>& value)
    {
        if (value != initial_) {
            initial_ = value;
            if (value_ != value) {
                value_ = value;
                refresh();
            }
        }
    }
    void reset() override
    {
        value_ = initial_;
        refresh();
    }
    // The text shown for the current form value.
    std::optional<QString> shownText() const
    {
        if (!value_) {
            return std::nullopt;
        }
        const int index = merovinChoiceIndex(options_, value_);
        if (index >= 0) {
            return options_[index].label;
        }
        if (labelOf_) {
            return labelOf_(*value_);
        }
        return QVariant::fromValue(*value_).toString();
    }

private:
    void refresh() { setShown(shownText()); }

    void open()
    {
        QString title = named_.sheetTitle;
        if (title.isEmpty()) {
            title = named_.label.value_or(named_.hint);
        }
        scope_.start([this, title] {
            return apply(showMerovinChoiceSheet<T>(this, options_, value_, title, named_.searchable));
        });
    }

    QCoro::Task<void> apply(QCoro::Task<std::optional<T>> picked)
    {
        const std::optional<T> value = co_await std::move(picked);
        if (!value) {
            co_return; // dismissed
        }
        const QPointer<MerovinDropdownFieldBase> self(this);
        if (onChanged_) {
            onChanged_(value);
        }
        if (self) { // the change may rebuild the form without this field
            value_ = value;
            refresh();
            if (MerovinForm* form = MerovinForm::of(this)) {
                form->notifyChanged();
            }
        }
    }

    std::function<void(const std::optional<T>&)> onChanged_;
    QList<MerovinChoice<T>> options_;
    std::optional<T> initial_;
    std::optional<T> value_;
    MerovinDropdownOptions named_;
    std::function<QString(const T&)> labelOf_;
    TaskScope scope_{this};
};

// A text between a left and a right arrow button.
struct MerovinStepperData {
    QString text;
    std::function<void()> onDecrease;
    std::function<void()> onIncrease;
    QString decreaseTooltip;
    QString increaseTooltip;
    QString decreaseKey;
    QString increaseKey;
};
class MerovinStepper : public QWidget {
    Q_OBJECT
public:
    explicit MerovinStepper(const MerovinStepperData& data, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// A checkbox with its label; the whole row toggles.
class MerovinCheckboxRow : public MerovinTapTarget {
    Q_OBJECT
public:
    MerovinCheckboxRow(const QString& label, bool value, std::function<void(bool)> onChanged,
                       QWidget* parent = nullptr);

    // Shows `value` in place (the row keeps its focus); a tap then asks for the other one.
    void setValue(bool value);

private:
    bool value_ = false;
    QWidget* box_ = nullptr;
};

} // namespace merovin
