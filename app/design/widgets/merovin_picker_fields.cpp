/*
 * Shows dates, times and choices in boxes that look like text fields and open a picker when
 * tapped. The date and time fields start a coroutine that awaits the picker and hands a result to
 * onChanged; a dismissed picker reports nothing. The widgets here do not store what was picked, so
 * the caller feeds the new value back through the setters. MerovinPickerBox does the drawing for
 * the date, time and dropdown fields, while the stepper and the checkbox row stand apart and leave
 * their values to the caller too.
 */
#include "app/design/widgets/merovin_picker_fields.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/theme/merovin_picker_field_metrics.h"
#include "app/design/theme/merovin_style.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_date_pickers.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_spinner.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/skeleton_date_format.h"

namespace merovin {

using namespace palette;

MerovinPickerBox::MerovinPickerBox(const MerovinFieldDecoration& decoration, std::optional<QString> value,
                                   std::optional<QString> placeholder, std::function<void()> onTap,
                                   const QString& semanticLabel, QWidget* parent)
    : MerovinTapTarget(parent), value_(std::move(value)), placeholder_(std::move(placeholder))
{
    const MerovinPickerFieldMetrics& m = kPickerFieldMetrics;
    setObjectName("merovin-picker-box");
    // Hover is shown by the frame, through the connection below, and not by a fill of the tap
    // target.
    setHoverFill(Qt::transparent);
    setRadius(m.radius);
    setFocusRing(m.radius, 0);
    setAccessibleName(semanticLabel);
    text_ = new MerovinText({}, merovinFont(m.value), Qt::white);
    text_->setObjectName("merovin-picker-text");
    text_->setFixedHeight(m.textHeight);
    frame_ = new MerovinInputFrame(text_, decoration, MerovinInputFrame::fieldLook());
    // Lets clicks pass through the frame and its text to this box, which owns the tap action.
    frame_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    // Must come before the move on the next line, which leaves onTap in an unspecified state. A
    // box without an action is dimmed.
    setDimmed(!onTap);
    setOnTap(std::move(onTap));
    connect(this, &MerovinTapTarget::hoverChanged, frame_, &MerovinInputFrame::setHoveredLook);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    refresh();
}

void MerovinPickerBox::setDecoration(const MerovinFieldDecoration& decoration)
{
    frame_->setDecoration(decoration);
    // What refresh shows depends on whether the decoration has a label, so a new decoration needs
    // another pass.
    refresh();
}

void MerovinPickerBox::setValueText(std::optional<QString> value)
{
    value_ = std::move(value);
    refresh();
}

QString MerovinPickerBox::shownText() const
{
    return text_->text();
}

void MerovinPickerBox::refresh()
{
    // Any set value counts, even an empty string; only nullopt brings up the placeholder in the
    // muted colour.
    if (value_) {
        text_->setText(*value_);
        text_->setColor(Qt::white);
    } else {
        text_->setText(placeholder_.value_or(QString()));
        text_->setColor(color(kMuted));
    }
    const bool empty = !value_ && placeholder_.value_or(QString()).isEmpty();
    frame_->setEmpty(empty);
    // An empty box with a label hides its text line; without a label the line stays visible
    // although it is blank.
    text_->setVisible(!empty || !frame_->decoration().label);
    // Only a real value is announced; the placeholder is left out of the description.
    setAccessibleDescription(value_.value_or(QString()));
}

void MerovinPickerBox::focusInEvent(QFocusEvent* event)
{
    frame_->setFocusedLook(true);
    MerovinTapTarget::focusInEvent(event);
}

void MerovinPickerBox::focusOutEvent(QFocusEvent* event)
{
    frame_->setFocusedLook(false);
    MerovinTapTarget::focusOutEvent(event);
}

QString merovinFormatDate(const QDate& date, const AppLocale& locale)
{
    return formatDateSkeleton(QStringLiteral("yMMMd"), date, locale);
}

QString merovinHourText(int hour)
{
    // Pads to two digits: 9 gives 09:00 and 14 gives 14:00.
    return QString::asprintf("%02d:00", hour);
}

namespace {

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references could dangle by the time the picker answers.
QCoro::Task<void> applyDate(QCoro::Task<std::optional<QDate>> picked, std::function<void(const QDate&)> onChanged)
{
    const std::optional<QDate> date = co_await std::move(picked);
    if (date && onChanged) {
        onChanged(*date);
    }
}

QCoro::Task<void> applyTime(QCoro::Task<std::optional<QTime>> picked, std::function<void(const QTime&)> onChanged)
{
    const std::optional<QTime> time = co_await std::move(picked);
    if (time && onChanged) {
        onChanged(*time);
    }
}

QCoro::Task<void> applyHour(QCoro::Task<std::optional<int>> picked, std::function<void(const QTime&)> onChanged)
{
    const std::optional<int> hour = co_await std::move(picked);
    if (hour && onChanged) {
        // A picked hour is reported as a full time with zero minutes: 14 becomes 14:00.
        onChanged(QTime(*hour, 0));
    }
}

QVBoxLayout* bare(QWidget* owner)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

QDate MerovinDateField::startDate(const std::optional<QDate>& date, const QDate& first, const QDate& last,
                                  const QDate& today)
{
    // Without a date the picker starts from today, clamped so that the start also lies between
    // first and last.
    return merovinClampDate(date.value_or(today), first, last);
}

MerovinDateField::MerovinDateField(const MerovinDateFieldData& data, QWidget* parent) : QWidget(parent), data_(data)
{
    MerovinFieldDecorationArgs args;
    args.prefixIcon = MerovinIcon::outlined("calendar_today");
    std::optional<QString> shown;
    if (data.date) {
        shown = merovinFormatDate(*data.date);
    }
    box_ = new MerovinPickerBox(
        merovinFieldDecoration(data.label, args), shown, data.placeholder,
        [this] {
            // data_ is read at the tap and not at construction, so the picker opens on the date
            // last passed to setDate.
            scope_.start([this] {
                return applyDate(showMerovinDatePicker(
                                     this, startDate(data_.date, data_.firstDate, data_.lastDate, QDate::currentDate()),
                                     data_.firstDate, data_.lastDate),
                                 data_.onChanged);
            });
        },
        data.label.value_or(QString()));
    bare(this)->addWidget(box_);
}

void MerovinDateField::setDate(const std::optional<QDate>& date)
{
    data_.date = date;
    // Updates the box without calling onChanged, so a caller may use it from its own onChanged
    // handler.
    box_->setValueText(date ? std::optional<QString>(merovinFormatDate(*date)) : std::nullopt);
}

QString MerovinTimeField::shownText(const MerovinTimeFieldData& data)
{
    if (!data.time) {
        return {};
    }
    // Hours-only display drops the minutes and ignores the 12 or 24 hour setting: 14:35 shows as
    // 14:00.
    if (data.hoursOnly) {
        return merovinHourText(data.time->hour());
    }
    // Without an explicit choice, an AM/PM marker in the locale's short time format means a
    // 12-hour clock.
    const bool h24 =
        data.use24HourFormat.value_or(!QLocale().timeFormat(QLocale::ShortFormat).contains("AP", Qt::CaseInsensitive));
    if (h24) {
        return data.time->toString("HH:mm");
    }
    // The locale's own time of day: 2:05 PM in English, 14:05 where the clock has 24 hours.
    const QTimeZone utc = QTimeZone::utc();
    // The instant is built and formatted in the same zone, so no offset shifts the hour. The day
    // is only a carrier for the time.
    return formatSkeleton(QStringLiteral("jm"), QDateTime(QDate(2000, 1, 1), *data.time, utc).toMSecsSinceEpoch(), utc,
                          AppL10n::locale());
}

MerovinTimeField::MerovinTimeField(const MerovinTimeFieldData& data, QWidget* parent) : QWidget(parent), data_(data)
{
    MerovinFieldDecorationArgs args;
    args.prefixIcon = MerovinIcon::outlined("schedule");
    std::optional<QString> shown;
    if (data.time) {
        shown = shownText(data);
    }
    box_ = new MerovinPickerBox(
        merovinFieldDecoration(data.label, args), shown, std::nullopt,
        [this] {
            if (data_.hoursOnly) {
                QList<MerovinChoice<int>> hours;
                // Offers the 24 hours from 00:00 to 23:00, with the number itself as the value of
                // each choice.
                for (int h = 0; h < 24; ++h) {
                    hours.append({h, merovinHourText(h), {}, {}});
                }
                std::optional<int> current;
                // With no time set, no hour is marked as current; a time of 14:35 marks 14.
                if (data_.time) {
                    current = data_.time->hour();
                }
                // hours and current are captured by copy, since these locals end when the tap
                // handler returns.
                scope_.start([this, hours, current] {
                    return applyHour(showMerovinChoiceSheet<int>(this, hours, current, data_.label.value_or(QString())),
                                     data_.onChanged);
                });
                return;
            }
            const bool h24 = data_.use24HourFormat.value_or(true);
            scope_.start([this, h24] {
                // The picker opens at 9:00 when no time is set.
                return applyTime(showMerovinTimePicker(this, data_.time.value_or(QTime(9, 0)), h24), data_.onChanged);
            });
        },
        data.label.value_or(QString()));
    bare(this)->addWidget(box_);
}

MerovinDropdownFieldBase::MerovinDropdownFieldBase(QWidget* parent) : MerovinFormField(parent)
{
}

// Creates the box and the widget's only layout, so a derived class calls it once, and before
// setShown, which needs the box.
void MerovinDropdownFieldBase::build(const std::optional<QString>& label, const QString& hint, const QString& helper,
                                     bool loading, std::function<void()> onOpen)
{
    MerovinFieldDecorationArgs args;
    args.helper = helper;
    // Loading only swaps the arrow for a spinner. Whether the box can be opened depends on onOpen
    // alone: an empty one dims it.
    if (loading) {
        auto* ring = new QWidget;
        auto* layout = new QHBoxLayout(ring);
        const MerovinPickerFieldMetrics& m = kPickerFieldMetrics;
        layout->setContentsMargins(m.loadingInset, 0, m.loadingInset, 0);
        layout->addWidget(new MerovinSpinner(m.spinner, color(kAccent), m.spinnerStroke));
        args.suffix = ring;
    } else {
        args.suffix =
            new MerovinIconView(MerovinIcon::filled("expand_more"), kPickerFieldMetrics.expandIcon, color(kSecondary));
    }
    // Starts without a value, so the hint is shown until setShown gives a text. The hint also
    // serves as the accessible name when there is no label.
    box_ = new MerovinPickerBox(merovinFieldDecoration(label, args), std::nullopt, hint, std::move(onOpen),
                                label.value_or(hint));
    bare(this)->addWidget(box_);
}

void MerovinDropdownFieldBase::setShown(std::optional<QString> text)
{
    box_->setValueText(std::move(text));
}

MerovinStepper::MerovinStepper(const MerovinStepperData& d, QWidget* parent) : QWidget(parent)
{
    const MerovinStepperMetrics& m = kStepperMetrics;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(m.padding);
    row->setSpacing(0);
    // The stepper keeps no number: each button runs the caller's callback as given, and the text
    // stays what was passed in.
    auto* minus = new MerovinIconButton(MerovinIcon::filled("chevron_left"), d.decreaseTooltip, d.onDecrease);
    minus->setObjectName(d.decreaseKey);
    auto* plus = new MerovinIconButton(MerovinIcon::filled("chevron_right"), d.increaseTooltip, d.onIncrease);
    plus->setObjectName(d.increaseKey);
    auto* text = new MerovinText(d.text, merovinFont(m.text), Qt::white);
    text->setObjectName("merovin-stepper-text");
    text->setAlignment(Qt::AlignCenter);
    // A minimum width keeps the buttons from moving while the text is shorter than that.
    text->setMinimumWidth(m.textMinWidth);
    row->addWidget(minus);
    row->addWidget(text);
    row->addWidget(plus);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void MerovinStepper::paintEvent(QPaintEvent*)
{
    paintMerovinRaisedBox(this);
}

namespace {

class CheckBox : public QWidget {
public:
    CheckBox(bool value, std::function<void()> toggle) : value_(value), toggle_(std::move(toggle))
    {
        setObjectName("merovin-checkbox");
        setFixedSize(kCheckboxMetrics.box, kCheckboxMetrics.box);
        // Keyboard focus belongs to the row, so the box is not a second stop.
        setFocusPolicy(Qt::NoFocus);
    }

    void setValue(bool value)
    {
        value_ = value;
        update();
    }

protected:
    // The release ends here and is not passed on to the row, which has the same toggle as its tap
    // action. toggle_ is called unchecked, so it must not be empty.
    void mouseReleaseEvent(QMouseEvent*) override { toggle_(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paintMerovinCheckBox(&p, QRectF(rect()), value_ ? Qt::Checked : Qt::Unchecked);
    }

private:
    bool value_;
    std::function<void()> toggle_;
};

} // namespace

MerovinCheckboxRow::MerovinCheckboxRow(const QString& label, bool value, std::function<void(bool)> onChanged,
                                       QWidget* parent)
    : MerovinTapTarget(parent)
{
    const MerovinCheckboxMetrics& m = kCheckboxMetrics;
    setObjectName("merovin-checkbox-row");
    setRadius(m.rowRadius);
    setFocusRing(m.rowRadius, 0);
    setHoverFill(withOpacity(kWhite, m.hoverOpacity));
    value_ = value;
    // Reports the opposite of the current value and changes nothing itself: a checked row calls
    // onChanged(false) and stays checked until setValue(false). value_ is read at the tap, so it
    // is up to date.
    auto toggle = [this, onChanged] {
        if (onChanged) {
            onChanged(!value_);
        }
    };
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, m.rowVerticalPadding, 0, m.rowVerticalPadding);
    row->setSpacing(m.gap);
    auto* box = new CheckBox(value, toggle);
    box_ = box;
    row->addWidget(box);
    row->addWidget(new MerovinText(label, merovinFont(m.label), color(kLight)), 1);
    setOnTap(toggle);
    setAccessibleName(label);
}

void MerovinCheckboxRow::setValue(bool value)
{
    value_ = value;
    // The cast holds because box_ is set only in the constructor, to a CheckBox. Row and box each
    // keep the value, one for toggling and one for painting, so both are updated.
    static_cast<CheckBox*>(box_)->setValue(value);
}

} // namespace merovin
