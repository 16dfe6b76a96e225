#pragma once

#include "app/models/template_record.h"
#include "app/widgets/reader_status/desktop_reader_status.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace merovin {

class AppLocalizations;

// The repeat-tap window: 15, 30, 60 or 120 seconds as stored, else 30.
int repeatTapWindowOption(std::optional<qint64> stored);
// The employees entry shows unless the template type is "loyalty".
bool showEmployeesRow(const std::optional<QString>& templateType);
// How many active ids name a template of the list (an id listed twice counts twice).
int activeTemplateCount(const QStringList& activeIds, const TemplateList& templates);
bool showStampOnEveryTapToggle(const QStringList& templateTypes);
// The reader row's warning when a connected reader's Apple slots left templates out; none otherwise.
std::optional<QString> appleSlotsWarningText(const AppLocalizations& texts, const QStringList& skippedIds,
                                             bool readerConnected, const QStringList& readerOrder,
                                             const QStringList& slotIds, const TemplateList& templates);
// What the settings list's card reader row shows.
struct CardReaderRowView {
    CardReaderRowLabel label = CardReaderRowLabel::notConnected;
    CardReaderDotTone tone = CardReaderDotTone::muted;
    QString subtitle;
    bool operator==(const CardReaderRowView&) const = default;
};
// The row of a connected reader with the Apple slots warning shows the warning, of another connected reader
// "Connected" and its trimmed name, else "Not connected".
CardReaderRowView cardReaderRowView(const AppLocalizations& texts, bool connected, const QString& displayName,
                                    const std::optional<QString>& appleSlotsWarning);
// "<version> (<build>)", or the version alone without a build number.
QString installedVersionText(const QString& version, const QString& buildNumber);

} // namespace merovin
