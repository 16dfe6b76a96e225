/*
 * Builds three inputs for a location: a list of reader serials, a week of opening hours and a time
 * zone dropdown. The serial rows are drawn from a list of text controllers that the field owns, so
 * lines can be replaced while their texts stay. The week editor works on its own copy of the week:
 * an edit is written there first, then the whole week is reported, and a day's widgets are swapped
 * when its open state changes. The dropdown holds no state here and just passes on the zone that
 * was picked.
 */
#include "app/screens/locations/location_editors.h"

#include "app/design/theme/locations_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/kept_rows.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_picker_fields.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/add_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/enter_texts.h"
#include "app/l10n/texts/reader_texts.h"
#include "app/l10n/texts/remove_texts.h"
#include "app/l10n/texts/start_texts.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLocale>
#include <QTimer>
#include <QVBoxLayout>

namespace merovin {

namespace {

// The long weekday name in the interface language, capitalised (Monday is 0).
QString weekdayName(int index)
{
    const QLocale locale(AppL10n::locale().name());
    // 1 January 2024 was a Monday, so index 2 gives 3 January, a Wednesday.
    const QString name = locale.toString(QDate(2024, 1, 1).addDays(index), QStringLiteral("dddd"));
    // Some languages write weekdays in lower case: Croatian "ponedjeljak" becomes "Ponedjeljak".
    return name.isEmpty() ? name : name.left(1).toUpper() + name.mid(1);
}

} // namespace

// Makes a controller for each normalised serial, parented to this field, so the texts outlive the
// line widgets that rebuild() makes. With enabled false the buttons are still drawn, but they get
// an empty callback.
ReaderSerialsField::ReaderSerialsField(const QStringList& initial, std::function<void(const QStringList&)> onChanged,
                                       bool enabled, QWidget* parent)
    : QWidget(parent), onChanged_(std::move(onChanged)), enabled_(enabled)
{
    setObjectName(QStringLiteral("reader-serials"));
    QStringList start = normalizeReaderSerials(initial);
    // An empty list would leave nothing to type in, so it starts as one blank row.
    if (start.isEmpty()) {
        start.append(QString());
    }
    for (const QString& serial : start) {
        rows_.push_back(new MerovinTextController(serial, this));
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(kLocationsMetrics.fieldSpacing);
    rowsBox_ = new KeptRowBox(Qt::Vertical, QMargins(), kLocationsMetrics.fieldSpacing);
    layout->addWidget(rowsBox_);
    const ScreenTexts t(nullptr);
    auto* add = MerovinButton::text(texts::addAnotherReader(*t),
                                    enabled_ ? std::function<void()>([this] {
                                        // The controller goes in before rebuild(), which draws a
                                        // line per entry of rows_. Going from one row to two also
                                        // gives the first line its remove button.
                                        rows_.push_back(new MerovinTextController(QString(), this));
                                        rebuild();
                                        report();
                                    })
                                             : std::function<void()>(),
                                    MerovinButtonSize::small, MerovinIcon::filled(QStringLiteral("add")));
    add->setObjectName(QStringLiteral("reader-serial-add"));
    layout->addWidget(add, 0, Qt::AlignLeft);
    layout->addWidget(new MerovinText(texts::readerSerialNumberDescription(*t), merovinFont(MerovinFontRole::label),
                                      palette::color(palette::kMuted), 0));
    // Has to come after rowsBox_ is made, because rebuild() hands its lines to that box.
    rebuild();
}

// Reads the controllers and not the line widgets, so the result is already right between a removal
// and the delayed rebuild.
QStringList ReaderSerialsField::serials() const
{
    QStringList texts;
    for (const MerovinTextController* row : rows_) {
        texts.append(row->text());
    }
    return normalizeReaderSerials(texts);
}

void ReaderSerialsField::report()
{
    if (onChanged_) {
        onChanged_(serials());
    }
}

// Brings the lines in step with rows_; it has to run after a row is added or removed, and it does
// not report by itself.
void ReaderSerialsField::rebuild()
{
    // A serial's row is kept while it stays at its place; its text stays in its controller.
    const ScreenTexts t(nullptr);
    const bool removable = rows_.size() >= 2;
    QList<QWidget*> lines;
    lines_.begin();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        MerovinTextController* controller = rows_[i];
        // The key is the controller's address, not its text, so two blank rows or two equal
        // serials still have different keys.
        const QString key = QString::number(reinterpret_cast<quintptr>(controller));
        // The list beside the key is what the line depends on: its place, used in the object
        // names, and whether it can be removed. With three rows, deleting the middle one turns the
        // last line's {2, 1} into {1, 1}; deleting one more leaves {0, 0}, a line without a remove
        // button.
        lines.append(lines_.row(key, QList<int>{static_cast<int>(i), removable ? 1 : 0}, [&] {
            auto* line = new QWidget;
            auto* layout = new QHBoxLayout(line);
            layout->setContentsMargins({});
            MerovinTextFieldOptions options;
            options.controller = controller;
            options.placeholder = texts::enterReaderSerialNumber(*t);
            options.enabled = enabled_;
            // Typing reports without a rebuild, since the number and order of the rows stay the
            // same.
            options.onChanged = [this](const QString&) { report(); };
            auto* field = new MerovinTextField(options);
            field->setObjectName(QStringLiteral("reader-serial-") + QString::number(i));
            layout->addWidget(field, 1);
            if (removable) {
                auto* remove =
                    new MerovinIconButton(MerovinIcon::outlined(QStringLiteral("delete")), texts::removeReader(*t),
                                          enabled_ ? std::function<void()>([this, controller] {
                                              // Leaves rows_ first, so neither serials() nor
                                              // rebuild() reads a controller that is on its way
                                              // out.
                                              std::erase(rows_, controller);
                                              controller->deleteLater();
                                              // The buttons stay until the delayed rebuild, so
                                              // both of two rows can be removed before it runs; a
                                              // blank row then takes their place.
                                              if (rows_.empty()) {
                                                  rows_.push_back(new MerovinTextController(QString(), this));
                                              }
                                              // After this press has returned: the button goes with its row.
                                              QTimer::singleShot(0, this, [this] {
                                                  // The timer is bound to this field, so if the field
                                                  // is destroyed in between, the call is dropped.
                                                  rebuild();
                                                  report();
                                              });
                                          })
                                                   : std::function<void()>(),
                                          true);
                remove->setObjectName(QStringLiteral("reader-serial-remove-") + QString::number(i));
                layout->addWidget(remove);
            }
            return line;
        }));
    }
    rowsBox_->setRows(lines);
    lines_.finish();
}

// Builds the seven day lines once; later edits change just the content of a day's box. The
// callback must hold a function, as it is called without a test.
WorkHoursEditor::WorkHoursEditor(const std::optional<WorkHours>& initial,
                                 std::function<void(std::optional<WorkHours>)> onChanged, QWidget* parent)
    : QWidget(parent), week_(editedWeekOf(initial)), onChanged_(std::move(onChanged))
{
    setObjectName(QStringLiteral("work-hours"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    auto* rows = new QWidget;
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setSpacing(kLocationsMetrics.fieldSpacing);
    const ScreenTexts t(nullptr);
    layout->addWidget(new MerovinSection(
        MerovinSectionData{texts::workHours(*t), {rows}, nullptr, texts::workHoursDescription(*t), false, true}));
    for (int i = 0; i < 7; ++i) {
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("work-hours-") + weekdayKeys()[i]);
        auto* lineLayout = new QHBoxLayout(line);
        lineLayout->setContentsMargins({});
        lineLayout->setSpacing(kLocationsMetrics.fieldSpacing);
        // The tick is set again from week_ and not from the argument, so it shows what setDayOpen
        // left there. The report follows once week_ is up to date.
        auto* tick = new MerovinCheckboxRow(weekdayName(i), week_[i].open, [this, i](bool open) {
            setDayOpen(week_[i], open);
            ticks_[static_cast<std::size_t>(i)]->setValue(week_[i].open);
            onChanged_(reportedWorkHours(week_));
            showDay(i);
        });
        ticks_[static_cast<std::size_t>(i)] = tick;
        tick->setObjectName(QStringLiteral("work-hours-day-") + weekdayKeys()[i]);
        lineLayout->addWidget(tick, 1);
        days_[static_cast<std::size_t>(i)] = new QWidget;
        auto* dayLayout = new QHBoxLayout(days_[static_cast<std::size_t>(i)]);
        dayLayout->setContentsMargins({});
        dayLayout->setSpacing(kLocationsMetrics.fieldSpacing);
        lineLayout->addWidget(days_[static_cast<std::size_t>(i)], 2);
        rowsLayout->addWidget(line);
        // Fills the box for the first time, which needs its layout to be in place.
        showDay(i);
    }
}

void WorkHoursEditor::showDay(int i)
{
    // Only the day's hours change: its box keeps the keyboard focus.
    QWidget* day = days_[static_cast<std::size_t>(i)];
    const bool open = week_[i].open;
    // The box remembers its state in a property that is unset at first. Without the isValid() test
    // a day that starts closed would compare false with false, return here and never get its text.
    if (day->property("open").isValid() && day->property("open").toBool() == open) {
        return;
    }
    day->setProperty("open", open);
    // deleteLater() leaves the old widgets alive until the event loop runs, so they are hidden at
    // once; otherwise they would stand beside the new ones for a moment.
    for (QWidget* shown : day->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        shown->hide();
        shown->deleteLater();
    }
    // The cast holds because the constructor gives each day's box a QHBoxLayout.
    auto* layout = static_cast<QHBoxLayout*>(day->layout());
    const ScreenTexts t(nullptr);
    if (open) {
        // One builder serves both times; start is copied into the callback to tell later which end
        // of the hours to write.
        const auto field = [this, i](const QString& label, bool start) {
            MerovinTimeFieldData data;
            data.label = label;
            data.time = shownTime(start ? week_[i].hours.start : week_[i].hours.end);
            data.onChanged = [this, i, start](const QTime& time) {
                (start ? week_[i].hours.start : week_[i].hours.end) = storedTime(time);
                // Reports the whole week, not just this day, after the new time is stored.
                onChanged_(reportedWorkHours(week_));
            };
            return new MerovinTimeField(data);
        };
        layout->addWidget(field(texts::startTime(*t), true), 1);
        layout->addWidget(field(texts::endTime(*t), false), 1);
        return;
    }
    auto* closed =
        new MerovinText(texts::closed(*t), merovinFont(MerovinFontRole::label), palette::color(palette::kMuted));
    closed->setMinimumWidth(kLocationsMetrics.closedTextWidth);
    layout->addWidget(closed, 1);
}

QWidget* makeTimezonePicker(const std::optional<QString>& value, std::function<void(const QString&)> onChanged,
                            const QString& hint, const QString& helper, bool enabled)
{
    QList<MerovinChoice<QString>> choices;
    for (const ZoneChoice& zone : zoneChoices()) {
        choices.append({QString::fromLatin1(zone.value), QString::fromUtf8(zone.label), std::nullopt,
                        QString::fromLatin1(zone.region)});
    }
    MerovinDropdownOptions options;
    options.key = QStringLiteral("location-timezone");
    options.label = texts::timezone(*ScreenTexts(nullptr));
    options.hint = hint;
    options.helper = helper;
    options.searchable = true;
    std::function<void(const std::optional<QString>&)> changed;
    if (enabled) {
        // With enabled false this stays an empty function. A cleared choice arrives as nullopt and
        // is not passed on, so the caller hears of real zones only.
        changed = [onChanged](const std::optional<QString>& zone) {
            if (zone) {
                onChanged(*zone);
            }
        };
    }
    return new MerovinDropdownField<QString>(changed, choices, value, options,
                                             [](const QString& zone) { return zoneLabel(zone); });
}

} // namespace merovin
