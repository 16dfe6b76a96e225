/*
 * Builds the date, date range and time pickers, each as a sheet that closes with the picked value,
 * or with none on cancel. A builder lambda creates the widgets, connects them and wraps them in a
 * card; the calendar, the action row and the card come from shared helpers. The range picker keeps
 * its range and click phase in shared pointers that its callbacks have in common. The time picker
 * shares one state object, in which the dial holds the time, including the half of the day, and
 * the boxes either mirror it or take typed digits.
 */
#include "app/design/widgets/merovin_date_pickers.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/theme/merovin_picker_metrics.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_kit_texts.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_time_dial.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/skeleton_date_format.h"

namespace merovin {

using namespace palette;

// Both limits are inclusive, and first must not be later than last. With first at 2020-01-01, the
// date 2019-12-31 comes back as 2020-01-01.
QDate merovinClampDate(const QDate& date, const QDate& first, const QDate& last)
{
    if (date < first) {
        return first;
    }
    if (date > last) {
        return last;
    }
    return date;
}

// Clamps the ends separately and then repairs their order, so the result never ends before it
// starts. A range from 10 May to 3 May inside the limits becomes 10 May to 10 May, and one that
// lies wholly before first becomes first to first.
MerovinDateRange merovinClampRange(const MerovinDateRange& range, const QDate& first, const QDate& last)
{
    MerovinDateRange clamped{merovinClampDate(range.start, first, last), merovinClampDate(range.end, first, last)};
    if (clamped.end < clamped.start) {
        clamped.end = clamped.start;
    }
    return clamped;
}

QPalette merovinPickerPalette(const QPalette& ambient)
{
    // Starting from the ambient palette keeps the roles not listed here. setColor() without a
    // colour group sets the role for the active, inactive and disabled groups alike.
    QPalette p = ambient;
    p.setColor(QPalette::Highlight, color(kFilled));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Window, color(kSurface));
    p.setColor(QPalette::Base, color(kSurface));
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, color(kSurface));
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::AlternateBase, color(kSchemeBackground));
    return p;
}

namespace {

// Header of a picker: accent band with the help text and the headline.
QWidget* pickerHeader(const QString& help, MerovinText** headline)
{
    const MerovinPickerMetrics& m = kPickerMetrics;
    auto* header = new MerovinBox(color(kAccent), Qt::transparent, 0, m.headerRadius);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(m.headerPadding);
    column->setSpacing(m.headerGap);
    column->addWidget(new MerovinText(help, merovinFont(m.help), Qt::white));
    *headline = new MerovinText({}, merovinFont(m.headline), Qt::white);
    (*headline)->setObjectName("merovin-picker-headline");
    // The header owns the headline; the caller gets the pointer just to set its text, which starts
    // out empty.
    column->addWidget(*headline);
    return header;
}

// The toolkit calendar with the days it cannot pick drawn in the muted grey: left to itself it draws them
// like every other day of the month.
class MerovinCalendar : public QCalendarWidget {
protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override
    {
        // Both limits can be picked themselves. Days within them go to the base class, which
        // applies the selection and the text formats.
        if (date >= minimumDate() && date <= maximumDate()) {
            QCalendarWidget::paintCell(painter, rect, date);
            return;
        }
        // The calendar goes on painting other cells with this painter, so the font and pen changed
        // here must not leak out.
        painter->save();
        painter->fillRect(rect, color(kSurface));
        painter->setFont(font());
        painter->setPen(color(kMuted));
        painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
        painter->restore();
    }
};

// Returns a calendar without a parent; the caller's layout takes it over. Both calendar pickers
// use it and add their own selection handling.
QCalendarWidget* darkCalendar(QDate first, QDate last)
{
    const MerovinPickerMetrics& m = kPickerMetrics;
    auto* calendar = new MerovinCalendar;
    calendar->setObjectName("merovin-calendar");
    // Month and weekday names and the first day of the week of the application's language.
    calendar->setLocale(QLocale(AppL10n::locale().name()));
    calendar->setMinimumDate(first);
    calendar->setMaximumDate(last);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setGridVisible(false);
    calendar->setPalette(merovinPickerPalette(calendar->palette()));
    calendar->setFont(merovinFont(m.calendarDay));
    // The first arg() call fills %1 to %3 in one go; each later call fills the lowest marker left,
    // so weight and padding must keep this order to land in %4 and %5.
    calendar->setStyleSheet(
        QStringLiteral("QCalendarWidget QWidget{background:%1;color:white;}"
                       "QCalendarWidget QToolButton{background:transparent;color:white;font-weight:%4;border:none;"
                       "padding:%5px;}"
                       "QCalendarWidget QAbstractItemView:enabled{background:%1;color:white;"
                       "selection-background-color:%2;selection-color:white;}"
                       "QCalendarWidget QAbstractItemView:disabled{color:%3;}")
            // The disabled text is that of the neighbouring months' days, which can be picked.
            .arg(color(kSurface).name(), color(kFilled).name(), color(kLight).name())
            .arg(m.calendarButtonWeight)
            .arg(m.calendarButtonPadding));
    QTextCharFormat weekday;
    weekday.setForeground(color(kSecondary));
    weekday.setFont(merovinFont(m.calendarWeekday));
    weekday.setBackground(color(kSurface));
    calendar->setHeaderTextFormat(weekday);
    for (const auto& [name, icon] :
         {std::pair{"qt_calendar_prevmonth", "chevron_left"}, std::pair{"qt_calendar_nextmonth", "chevron_right"}}) {
        // These are the names Qt gives its own navigation buttons. If one is not found, that
        // button simply keeps its default icon.
        if (auto* button = calendar->findChild<QToolButton*>(name)) {
            button->setIcon(
                QIcon(merovinIconPixmap(MerovinIcon::filled(icon), m.monthArrow, Qt::white, m.monthArrowScale)));
        }
    }
    // No per-weekday colours (the default paints weekends red): a weekday format also applies to the
    // header cell, so an empty one leaves the header's muted names and the palette's white days.
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
        calendar->setWeekdayTextFormat(static_cast<Qt::DayOfWeek>(day), QTextCharFormat());
    }
    QTextCharFormat today;
    today.setForeground(color(kAccent));
    today.setFontWeight(QFont::DemiBold);
    // In the range picker this lasts until the first paint(), which clears all date formats and
    // marks today again itself.
    calendar->setDateTextFormat(QDate::currentDate(), today);
    return calendar;
}

// The leading stretch pushes both buttons to the right edge. What the buttons do is left to the
// callbacks, so the row knows nothing about sheets or values.
QWidget* pickerActions(std::function<void()> onCancel, std::function<void()> onConfirm)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, kPickerMetrics.actionsGap, 0, 0);
    layout->addStretch(1);
    auto* cancel = MerovinButton::text(merovinKitText(MerovinKitText::cancel), std::move(onCancel));
    cancel->setObjectName("merovin-picker-cancel");
    auto* ok = MerovinButton::text(merovinKitText(MerovinKitText::ok), std::move(onConfirm));
    ok->setObjectName("merovin-picker-ok");
    ok->setForegroundOverride(color(kAccent));
    layout->addWidget(cancel);
    layout->addWidget(ok);
    return row;
}

// The layout reparents the content to the card, so returning the card hands over the whole widget
// tree.
QWidget* pickerCard(QWidget* content)
{
    const MerovinPickerMetrics& m = kPickerMetrics;
    auto* card = new MerovinBox(color(kSurface), color(kLine), m.cardBorder, m.cardRadius);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(m.cardPadding);
    layout->addWidget(content);
    return card;
}

} // namespace

QCoro::Task<std::optional<QDate>> showMerovinDatePicker(QWidget* context, QDate initial, QDate first, QDate last)
{
    MerovinSheetBuilder builder = [initial, first, last]() -> QWidget* {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        MerovinText* headline = nullptr;
        column->addWidget(pickerHeader(merovinKitText(MerovinKitText::selectDate), &headline));
        QCalendarWidget* calendar = darkCalendar(first, last);
        // Clamped first, so a preset outside the limits opens on the nearest day that can be
        // picked.
        calendar->setSelectedDate(merovinClampDate(initial, first, last));
        const auto refresh = [calendar, headline] {
            headline->setText(formatDateSkeleton(QStringLiteral("MMMEd"), calendar->selectedDate(), AppL10n::locale()));
        };
        // The initial selection was made before the signal is connected, so the headline needs
        // this first call by hand.
        refresh();
        QObject::connect(calendar, &QCalendarWidget::selectionChanged, calendar, refresh);
        column->addWidget(calendar);
        // Confirming without touching the calendar answers with the clamped initial date.
        column->addWidget(
            pickerActions([content] { closeMerovinSheet(content); },
                          [content, calendar] { closeMerovinSheetWith(content, calendar->selectedDate()); }));
        return pickerCard(content);
    };
    MerovinSheetOptions options;
    options.maxWidth = kPickerMetrics.maxWidth;
    return showMerovinSheet<QDate>(context, std::move(builder), options);
}

QCoro::Task<std::optional<MerovinDateRange>>
showMerovinDateRangePicker(QWidget* context, std::optional<MerovinDateRange> initialRange, QDate today)
{
    const QDate first(2020, 1, 1);
    // The same day one year ahead, cut to the length of that month. From 29 February 2024,
    // February 2025 has 28 days, so qMin(29, 28) gives 28 February 2025 rather than an invalid
    // date.
    const QDate last(today.year() + 1, today.month(),
                     qMin(today.day(), QDate(today.year() + 1, today.month(), 1).daysInMonth()));
    std::optional<MerovinDateRange> initial;
    if (initialRange) {
        initial = merovinClampRange(*initialRange, first, last);
    }
    MerovinSheetBuilder builder = [initial, first, last]() -> QWidget* {
        auto* content = new QWidget;
        content->setObjectName("merovin-date-range-picker");
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        MerovinText* headline = nullptr;
        column->addWidget(pickerHeader(merovinKitText(MerovinKitText::selectDateRange), &headline));
        QCalendarWidget* calendar = darkCalendar(first, last);
        // Held by shared pointer because the lambdas are copied into the signal connection and the
        // button: a click has to change the same range that paint() draws and OK returns.
        auto range = std::make_shared<std::optional<MerovinDateRange>>(initial);
        // True means that the next click starts a new range. With an initial range it begins
        // false, so a first click on or after the start moves the end.
        auto pendingStart = std::make_shared<bool>(!initial.has_value());
        const auto paint = [calendar, headline, range] {
            // A null date clears the formats of all dates. Without this, days from an earlier,
            // longer range would stay filled.
            calendar->setDateTextFormat(QDate(), QTextCharFormat());
            QTextCharFormat today;
            today.setForeground(color(kAccent));
            calendar->setDateTextFormat(QDate::currentDate(), today);
            if (*range) {
                QTextCharFormat inside;
                inside.setBackground(withOpacity(kFilled, kPickerMetrics.rangeFillOpacity));
                inside.setForeground(Qt::white);
                // Runs after today's format is set, so within the range the fill replaces the mark
                // on today. Both ends are included, so a one-day range fills one cell.
                for (QDate d = (*range)->start; d <= (*range)->end; d = d.addDays(1)) {
                    calendar->setDateTextFormat(d, inside);
                }
                const AppLocale locale = AppL10n::locale();
                headline->setText(formatDateSkeleton(QStringLiteral("MMMd"), (*range)->start, locale) + " – " +
                                  formatDateSkeleton(QStringLiteral("MMMd"), (*range)->end, locale));
            }
        };
        if (initial) {
            calendar->setSelectedDate(initial->start);
        }
        paint();
        // Listens to clicked rather than selectionChanged, because a second click on the same day
        // changes no selection but still has to complete a one-day range.
        QObject::connect(calendar, &QCalendarWidget::clicked, calendar, [range, pendingStart, paint](QDate day) {
            // With no initial range, clicking the 10th gives 10 to 10 and clicking the 14th then
            // gives 10 to 14; a third click on the 12th starts over with 12 to 12. If the second
            // click is on the 7th, before the start, the range becomes 7 to 7 and still waits for
            // its end.
            if (*pendingStart || !*range || day < (*range)->start) {
                *range = MerovinDateRange{day, day};
                *pendingStart = false;
            } else {
                (*range)->end = day;
                *pendingStart = true;
            }
            paint();
        });
        column->addWidget(calendar);
        column->addWidget(pickerActions([content] { closeMerovinSheet(content); },
                                        [content, range] {
                                            // Confirming before any day was chosen closes the
                                            // sheet without a value, just like cancel.
                                            if (*range) {
                                                closeMerovinSheetWith(content, **range);
                                            } else {
                                                closeMerovinSheet(content);
                                            }
                                        }));
        return pickerCard(content);
    };
    MerovinSheetOptions options;
    options.maxWidth = kPickerMetrics.maxWidth;
    return showMerovinSheet<MerovinDateRange>(context, std::move(builder), options);
}

namespace {

// An hour or minute box: 48 px digits, accent while selected. Read-only in dial mode, where a click
// chooses what the dial sets.
class TimeBox : public QLineEdit {
public:
    TimeBox(int max, std::function<void()> onPress) : max_(max), onPress_(std::move(onPress))
    {
        const MerovinPickerMetrics& m = kPickerMetrics;
        setFixedSize(m.timeBox);
        setAlignment(Qt::AlignCenter);
        setMaxLength(2);
        setFont(merovinFont(m.timeDigits));
        const QColor selected = color(kFilled);
        // Each arg() call fills the lowest marker left, so the calls must stay in the order of %1
        // to %7.
        setStyleSheet(QStringLiteral("QLineEdit{background:%1;color:white;border:none;border-radius:%2px;}"
                                     "QLineEdit[merovinSelected=\"true\"]{background:rgba(%3,%4,%5,%6);color:%7;}")
                          .arg(color(kLine).name())
                          .arg(m.timeBoxRadius)
                          .arg(selected.red())
                          .arg(selected.green())
                          .arg(selected.blue())
                          .arg(m.timeBoxSelectedAlpha)
                          .arg(color(kAccent).name()));
        setSelected(false);
    }
    void setValue(int value) { setText(QString::asprintf("%02d", value)); }
    // Digits are limited on reading, not while typing. With a maximum of 59, "75" reads as 59; an
    // empty box or text that is no number reads as 0.
    int value() const
    {
        bool ok = false;
        const int v = text().toInt(&ok);
        return ok ? qBound(0, v, max_) : 0;
    }
    void setSelected(bool selected)
    {
        setProperty("merovinSelected", selected);
        // A style sheet rule that depends on a property is not evaluated again when the property
        // changes; unpolishing and polishing makes the new look appear.
        style()->unpolish(this);
        style()->polish(this);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        QLineEdit::mousePressEvent(event);
        // Called in both modes; the picker's handler ignores the press while times are typed.
        onPress_();
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        // Focus marks the box only while typing. In dial mode the mark shows which hand the dial
        // sets, and refreshMode() is in charge of it.
        if (!isReadOnly()) {
            setSelected(true);
        }
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        if (!isReadOnly()) {
            setSelected(false);
        }
    }

private:
    int max_;
    std::function<void()> onPress_;
};

// On the 12-hour clock 0 and 12 both show as 12, and 13 shows as 1; on the 24-hour clock the hour
// passes through unchanged.
int shownHour(int hour, bool use24HourFormat)
{
    return use24HourFormat ? hour : (hour % 12 == 0 ? 12 : hour % 12);
}

// Everything the time picker's controls share.
struct TimePickerState {
    bool use24HourFormat = true;
    bool dialMode = true;
    // These pointers do not own their widgets. The builder has to fill them in before it calls
    // show() or refreshMode(), since both use them without a check.
    MerovinText* help = nullptr;
    TimeBox* hour = nullptr;
    TimeBox* minute = nullptr;
    MerovinTimeDial* dial = nullptr;
    MerovinIconButton* modeSwitch = nullptr;
    // AM at index 0 and PM at index 1, an order show() relies on; empty on the 24-hour clock.
    QList<MerovinButton*> period;

    // The time the boxes and the period say.
    QTime typed() const
    {
        int h = hour->value();
        // Folding 12 to 0 before adding the afternoon offset gets noon and midnight right: 12 AM
        // gives 0, 12 PM gives 12 and 3 PM gives 15.
        if (!use24HourFormat) {
            h = (h % 12) + (isPm() ? 12 : 0);
        }
        return QTime(h, minute->value());
    }
    // The boxes cannot tell the halves of the day apart, so the dial's time decides in typing mode
    // too.
    bool isPm() const { return dial->time().hour() >= 12; }
    void show(QTime time)
    {
        // The dial goes first, because the loop below colours the period buttons through isPm(),
        // which reads the dial.
        dial->setTime(time);
        hour->setValue(shownHour(time.hour(), use24HourFormat));
        minute->setValue(time.minute());
        for (qsizetype i = 0; i < period.size(); ++i) {
            // At 09:00 isPm() is false, so index 0 is filled and index 1 transparent; at 21:00 it
            // is the other way round.
            period[i]->setBackgroundOverride((i == 1) == isPm() ? color(kFilled) : QColor(Qt::transparent));
        }
    }
    // Brings all controls in line with dialMode and the dial's own mode, so it has to run after
    // either changes. In typing mode it clears both box marks and leaves them to the focus events.
    void refreshMode()
    {
        help->setText(merovinKitText(dialMode ? MerovinKitText::selectTime : MerovinKitText::enterTime));
        dial->setVisible(dialMode);
        hour->setReadOnly(dialMode);
        minute->setReadOnly(dialMode);
        hour->setSelected(dialMode && dial->mode() == MerovinTimeDial::Mode::hour);
        minute->setSelected(dialMode && dial->mode() == MerovinTimeDial::Mode::minute);
        modeSwitch->setIcon(MerovinIcon::filled(dialMode ? "keyboard" : "schedule"));
        modeSwitch->setTooltipText(
            merovinKitText(dialMode ? MerovinKitText::switchToTimeInput : MerovinKitText::switchToTimeDial));
    }
};

} // namespace

QCoro::Task<std::optional<QTime>> showMerovinTimePicker(QWidget* context, QTime initial, bool use24HourFormat)
{
    MerovinSheetBuilder builder = [initial, use24HourFormat]() -> QWidget* {
        auto* content = new QWidget;
        content->setObjectName("merovin-time-picker");
        auto state = std::make_shared<TimePickerState>();
        state->use24HourFormat = use24HourFormat;
        auto* column = new QVBoxLayout(content);
        const MerovinPickerMetrics& m = kPickerMetrics;
        column->setContentsMargins(m.timePadding);
        state->help = new MerovinText({}, merovinFont(m.timeHelp), color(kSecondary));
        column->addWidget(state->help);
        column->addSpacing(m.timeHelpGap);
        auto* row = new QHBoxLayout;
        // The callbacks hold the state weakly and do nothing once it is gone. The OK callback
        // below has the one lasting strong reference, which keeps the state alive after the
        // builder returns.
        const std::weak_ptr<TimePickerState> weak = state;
        const auto choose = [weak](MerovinTimeDial::Mode mode) {
            // While times are typed, a click on a box only places the cursor and must not turn the
            // dial.
            if (auto s = weak.lock(); s && s->dialMode) {
                s->dial->setMode(mode);
                s->refreshMode();
            }
        };
        state->hour = new TimeBox(use24HourFormat ? 23 : 12, [choose] { choose(MerovinTimeDial::Mode::hour); });
        state->hour->setObjectName("merovin-time-hour");
        state->minute = new TimeBox(59, [choose] { choose(MerovinTimeDial::Mode::minute); });
        state->minute->setObjectName("merovin-time-minute");
        row->addWidget(state->hour);
        row->addWidget(new MerovinText(":", merovinFont(m.timeDigits), Qt::white));
        row->addWidget(state->minute);
        state->dial = new MerovinTimeDial(initial, use24HourFormat);
        if (!use24HourFormat) {
            auto* period = new QVBoxLayout;
            for (bool isPm : {false, true}) {
                auto* button = new MerovinButton(isPm ? "PM" : "AM", {}, MerovinButton::Variant::secondary,
                                                 MerovinButtonSize::small);
                button->setObjectName(isPm ? "merovin-time-pm" : "merovin-time-am");
                period->addWidget(button);
                state->period.append(button);
                button->setOnPressed([weak, isPm] {
                    // Pressing the half that is already active changes nothing; otherwise the
                    // shift below would flip it.
                    if (auto s = weak.lock(); s && s->isPm() != isPm) {
                        // In typing mode the digits in the boxes count, since the dial may not
                        // know them yet. With 10:30 typed and AM active, PM gives (10 + 12) % 24,
                        // so 22:30; going back, (22 + 12) % 24 gives 10 again.
                        const QTime t = s->dialMode ? s->dial->time() : s->typed();
                        s->show(QTime((t.hour() + 12) % 24, t.minute()));
                    }
                });
            }
            row->addLayout(period);
        }
        row->addStretch(1);
        column->addLayout(row);
        column->addSpacing(m.dialGap);
        column->addWidget(state->dial, 0, Qt::AlignHCenter);
        state->dial->onChanged = [weak](QTime t) {
            if (auto s = weak.lock()) {
                s->show(t);
            }
        };
        // After the hour is picked, the dial moves straight on to the minutes.
        state->dial->onHourPicked = [choose] { choose(MerovinTimeDial::Mode::minute); };

        auto* actions = new QHBoxLayout;
        state->modeSwitch = new MerovinIconButton(MerovinIcon::filled("keyboard"), {}, [weak] {
            if (auto s = weak.lock()) {
                if (!s->dialMode) {
                    // Leaving typing mode hands the typed time to the dial before it shows again,
                    // and rewrites the boxes in limits and with two digits. The other direction
                    // needs no such step, because the boxes already follow the dial.
                    s->show(s->typed());
                }
                s->dialMode = !s->dialMode;
                s->refreshMode();
            }
        });
        state->modeSwitch->setObjectName("merovin-time-mode");
        actions->addWidget(state->modeSwitch, 0, Qt::AlignBottom);
        actions->addWidget(pickerActions([content] { closeMerovinSheet(content); },
                                         [content, state] {
                                             // Typed digits do not reach the dial by themselves,
                                             // so in typing mode the answer has to come from the
                                             // boxes.
                                             closeMerovinSheetWith(content, state->dialMode ? state->dial->time()
                                                                                            : state->typed());
                                         }),
                           1);
        column->addLayout(actions);
        // Comes after all controls exist. Reading the time back from the dial makes the boxes show
        // what the dial really holds.
        state->show(state->dial->time());
        state->refreshMode();
        return pickerCard(content);
    };
    MerovinSheetOptions options;
    options.maxWidth = kPickerMetrics.maxWidth;
    return showMerovinSheet<QTime>(context, std::move(builder), options);
}

} // namespace merovin
