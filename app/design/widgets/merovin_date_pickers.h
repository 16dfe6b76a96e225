#pragma once

#include <QDate>
#include <QPalette>
#include <QTime>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

namespace merovin {

struct MerovinDateRange {
    QDate start;
    QDate end;
    bool operator==(const MerovinDateRange&) const = default;
};

// The date moved into [first, last].
QDate merovinClampDate(const QDate& date, const QDate& first, const QDate& last);
// Both ends moved into [first, last], the end raised to the start when earlier.
MerovinDateRange merovinClampRange(const MerovinDateRange& range, const QDate& first, const QDate& last);

// The picker colours: the ambient palette with a dark scheme of the filled colour on the surface.
QPalette merovinPickerPalette(const QPalette& ambient);

// The date picker sheet (days from first to last); completes with the picked day or none.
QCoro::Task<std::optional<QDate>> showMerovinDatePicker(QWidget* context, QDate initial, QDate first, QDate last);

// The date-range picker: days from 1 January 2020 to a year after today; none when cancelled.
QCoro::Task<std::optional<MerovinDateRange>> showMerovinDateRangePicker(QWidget* context,
                                                                        std::optional<MerovinDateRange> initialRange,
                                                                        QDate today = QDate::currentDate());

// The time picker sheet: a dial (or typed hour and minute boxes, one switch away); none when cancelled.
QCoro::Task<std::optional<QTime>> showMerovinTimePicker(QWidget* context, QTime initial, bool use24HourFormat);

} // namespace merovin
