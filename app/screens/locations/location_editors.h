#pragma once

#include "app/design/widgets/kept_rows.h"
#include "app/models/work_hours_rules.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace merovin {

class MerovinCheckboxRow;
class MerovinTextController;

// The reader serial rows: at least one, each removable while there are two; every change reports the
// normalised serials.
class ReaderSerialsField : public QWidget {
    Q_OBJECT
public:
    ReaderSerialsField(const QStringList& initial, std::function<void(const QStringList&)> onChanged, bool enabled,
                       QWidget* parent = nullptr);
    QStringList serials() const;

private:
    void rebuild();
    void report();

    std::vector<MerovinTextController*> rows_;
    std::function<void(const QStringList&)> onChanged_;
    bool enabled_;
    KeptRows lines_;
    KeptRowBox* rowsBox_ = nullptr;
};

// The week's opening hours, a row per weekday; every change reports the complete open days (or none). Opening
// or closing a day changes only that day's hours.
class WorkHoursEditor : public QWidget {
    Q_OBJECT
public:
    WorkHoursEditor(const std::optional<WorkHours>& initial, std::function<void(std::optional<WorkHours>)> onChanged,
                    QWidget* parent = nullptr);

private:
    // Shows the day's start and end times while it is open, else "Closed".
    void showDay(int index);

    EditedWeek week_;
    std::function<void(std::optional<WorkHours>)> onChanged_;
    // Each day's box, and its hours beside it.
    std::array<MerovinCheckboxRow*, 7> ticks_{};
    std::array<QWidget*, 7> days_{};
};

// A searchable dropdown over the offered zones, grouped by region; a zone not offered shows its name.
QWidget* makeTimezonePicker(const std::optional<QString>& value, std::function<void(const QString&)> onChanged,
                            const QString& hint, const QString& helper, bool enabled);

} // namespace merovin
