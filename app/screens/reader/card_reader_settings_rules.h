#pragma once

#include "app/models/reader_names.h"
#include "app/models/template_record.h"
#include "app/models/template_scope.h"
#include "app/widgets/reader_status/desktop_reader_status.h"

#include <QList>
#include <QString>
#include <optional>

namespace merovin {

class AppLocalizations;
class Preferences;

// A notification sound: the stored name and its fixed label.
struct ReaderSound {
    QString name;
    QString label;
};
// The 25 sounds in the order offered.
const QList<ReaderSound>& readerSounds();

// The scan preferences the card reader settings edit, with their defaults.
struct CardReaderPreferences {
    bool showNotifications = true;
    bool bringToForeground = false;
    bool enableInvalidPassBeep = true;
    bool stackScanDialogs = false;
    bool autoCloseValidDialogs = false;
    bool autoEmployeeCheckInOut = false;
    bool stampOnEveryTap = false;
    TemplateScope validationScope = TemplateScope::all;
    int repeatTapWindowSeconds = 30;
    QString validPassSound = QStringLiteral("reminder");
    QString invalidPassSound = QStringLiteral("alarm6");

    bool operator==(const CardReaderPreferences&) const = default;
};
// The stored values, each missing or unreadable one at its default; an unknown scope reads as all, a
// repeat window other than 15, 30, 60 or 120 as 30.
CardReaderPreferences loadCardReaderPreferences(const Preferences& store);

// The entries that can be shown and offered (those with an identifier).
QList<ReaderEntry> offeredReaderEntries(const QList<ReaderEntry>& entries);
// While connected, the identifier of the last entry marked connected; else none.
std::optional<QString> currentReaderIdentifier(const QList<ReaderEntry>& entries, bool connected);

// What the reader row shows.
struct ReaderRowView {
    QString title;
    QString subtitle;
    CardReaderRowLabel label = CardReaderRowLabel::notConnected;
    CardReaderDotTone tone = CardReaderDotTone::muted;
    bool tappable = false; // with a chevron

    bool operator==(const ReaderRowView&) const = default;
};
ReaderRowView readerRowView(const AppLocalizations& texts, bool connected, const QString& displayName,
                            int offeredReaders);

// The `type` values of the active templates: each id's record in the list (by id, else templateId), else
// the selected template's own record for its id, else an empty record.
QStringList activeTemplateTypes(const QStringList& activeIds, const TemplateList& templates,
                                const std::optional<QString>& selectedId,
                                const std::optional<TemplateRecord>& selectedRecord);

// "Apple Wallet: " and the names of the slot templates; none when there are no names.
std::optional<QString> passOrderSubtitle(const QStringList& slotIds, const TemplateList& templates);

} // namespace merovin
