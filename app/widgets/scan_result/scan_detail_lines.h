#pragma once

#include "app/models/pass_validation_result.h"

#include <QColor>
#include <QGuiApplication>
#include <QString>
#include <optional>
#include <vector>

namespace merovin {

class AppLocalizations;

// One shown line of the result dialog: the row's texts as laid out, with its field key and timestamp.
struct ScanDetailLine {
    QString label;
    QString value;
    QString fieldKey;
    std::optional<qint64> timestampMs;
};

// The hint under an arrivals line.
struct ArrivalHint {
    QString text;
    QColor color;
};

// A detail value as text: empty for null, the number or flag as written, the text itself.
QString detailValueText(const firestore::Value* value);
QString detailFieldKey(const DetailRow& row);

// Capitalised words: each blank-separated word with its first character upper-cased, the rest lower-cased.
QString capitalizeWords(const QString& label);
bool isDateField(const QString& label, const QString& value);
bool isPhoneField(const QString& label);
bool isEmailField(const QString& label);
bool isBirthdayField(const QString& label);

// Date texts in the medium form of the device (with the time when the text carries one); unchanged when
// nothing parses. Slashes read month first, dashes day first.
QString formatDateValue(const QString& text);
// A birthday as the medium date; unchanged when nothing parses.
QString formatBirthdayValue(const QString& text);
// A number by its own country's rules ("+385 91 000 0012"); ten digits without a country code, and North American
// numbers, as (555) 123-4567 and +1 (555) 123-4567. Fewer than 10 digits, or a number that does not read, unchanged.
QString formatPhoneNumber(const QString& text);

// The most characters of a label or value the dialog lays out; a longer text is cut and ends in "…".
inline constexpr int kMaxShownDetailChars = 1000;
// A label or value as one row shows it: cut to kMaxShownDetailChars, and set apart as a bidi isolate when
// it carries direction controls, so that an override or embedding inside it ends with it.
QString shownDetailText(const QString& text);

// The rows the dialog shows, in order, as display lines (empty and unset arrival rows left out), their
// texts as shownDetailText gives them; in a right-to-left layout each value is set apart as an isolate.
std::vector<ScanDetailLine> filteredDetailLines(const std::vector<DetailRow>& rows, const AppLocalizations* texts,
                                                Qt::LayoutDirection direction = QGuiApplication::layoutDirection());

// The hint under an arrivals value "used / max"; none below 80 % or for a value of another form.
std::optional<ArrivalHint> arrivalHintFor(const QString& value, const AppLocalizations* texts);

// The arrivals row counted with this visit (used + 1), without its increment flag; none when the value is
// not "used / max".
std::optional<DetailRow> arrivalsRowWithVisit(const DetailRow& row);

} // namespace merovin
