/*
 * Turns stored preferences, reader entries and template lists into the values the card reader
 * settings show. The functions work on their arguments alone and change none of them; the one
 * thing kept between calls is the list of sounds. Missing data leads to a default, an empty string
 * or no value, so a caller need not check for it beforehand.
 */
#include "app/screens/reader/card_reader_settings_rules.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/select_texts.h"
#include "app/screens/settings/settings_rules.h"
#include "platform/prefs/preferences.h"

namespace merovin {

// The list is built on the first call and kept for the program's life, so the returned reference
// stays valid. Five fixed entries, ten alarms and ten calls make the 25, and the default sounds
// "reminder" and "alarm6" are among them.
const QList<ReaderSound>& readerSounds()
{
    static const QList<ReaderSound> sounds = [] {
        QList<ReaderSound> list = {
            {QStringLiteral("none"), QStringLiteral("No Sound")},
            {QStringLiteral("default"), QStringLiteral("Default")},
            {QStringLiteral("mail"), QStringLiteral("Mail")},
            {QStringLiteral("reminder"), QStringLiteral("Reminder")},
            {QStringLiteral("sms"), QStringLiteral("SMS")},
        };
        // For 1 this adds "alarm1" with the label "Alarm 1", for 10 "alarm10" with "Alarm10".
        for (int i = 1; i <= 10; ++i) {
            // "Alarm10" is written without a blank.
            list.append({QStringLiteral("alarm%1").arg(i),
                         i == 10 ? QStringLiteral("Alarm10") : QStringLiteral("Alarm %1").arg(i)});
        }
        for (int i = 1; i <= 10; ++i) {
            list.append({QStringLiteral("call%1").arg(i), QStringLiteral("Call %1").arg(i)});
        }
        return list;
    }();
    return sounds;
}

CardReaderPreferences loadCardReaderPreferences(const Preferences& store)
{
    CardReaderPreferences values;
    const auto flag = [&store](const char* key, bool fallback) {
        return store.getBool(QString::fromLatin1(key)).value_or(fallback);
    };
    // Each fallback is the value the struct already holds, so the defaults are written in one
    // place, the struct itself. The keys must stay spelled as they are, some in snake case, or
    // values already stored would no longer be found.
    values.showNotifications = flag("showNotifications", values.showNotifications);
    values.bringToForeground = flag("bringToForeground", values.bringToForeground);
    values.enableInvalidPassBeep = flag("enableInvalidPassBeep", values.enableInvalidPassBeep);
    values.stackScanDialogs = flag("stackScanDialogs", values.stackScanDialogs);
    values.autoCloseValidDialogs = flag("autoCloseValidDialogs", values.autoCloseValidDialogs);
    values.autoEmployeeCheckInOut = flag("autoEmployeeCheckInOut", values.autoEmployeeCheckInOut);
    values.stampOnEveryTap = flag("stamp_on_every_tap", values.stampOnEveryTap);
    // A missing scope keeps the struct's default, while a stored name that is not known becomes
    // all.
    if (const auto scope = store.getString(kValidationTemplateScopeKey)) {
        values.validationScope = templateScopeFromName(*scope).value_or(TemplateScope::all);
    }
    values.repeatTapWindowSeconds = repeatTapWindowOption(store.getInt(QStringLiteral("repeat_tap_window_seconds")));
    values.validPassSound = store.getString(QStringLiteral("validPassSound")).value_or(values.validPassSound);
    values.invalidPassSound = store.getString(QStringLiteral("invalidPassSound")).value_or(values.invalidPassSound);
    return values;
}

QList<ReaderEntry> offeredReaderEntries(const QList<ReaderEntry>& entries)
{
    QList<ReaderEntry> offered;
    for (const ReaderEntry& entry : entries) {
        if (!entry.value(QStringLiteral("identifier")).isEmpty()) {
            offered.append(entry);
        }
    }
    return offered;
}

std::optional<QString> currentReaderIdentifier(const QList<ReaderEntry>& entries, bool connected)
{
    if (!connected) {
        return std::nullopt;
    }
    std::optional<QString> current;
    // Does not test the identifier, so a connected entry without one gives an empty string, not
    // none.
    for (const ReaderEntry& entry : entries) {
        if (entry.value(QStringLiteral("connected")) == QLatin1String("true")) {
            current = entry.value(QStringLiteral("identifier"));
        }
    }
    return current;
}

ReaderRowView readerRowView(const AppLocalizations& texts, bool connected, const QString& displayName,
                            int offeredReaders)
{
    ReaderRowView view;
    const QString name = displayName.trimmed();
    // A name of blanks alone counts as none and gives the general title.
    view.title = connected && !name.isEmpty() ? name : texts::cardReader(texts);
    if (connected) {
        view.subtitle = texts::connected(texts);
    } else {
        view.subtitle = offeredReaders > 0 ? texts::selectReader(texts) : texts::notConnected(texts);
    }
    view.label = connected ? CardReaderRowLabel::connected : CardReaderRowLabel::notConnected;
    view.tone = connected ? CardReaderDotTone::success : CardReaderDotTone::muted;
    // Depends on the readers offered, not on the connection: connected with 0 offered shows as
    // connected but cannot be tapped, while unconnected with 2 offered asks to select one and can.
    view.tappable = offeredReaders > 0;
    return view;
}

// The result has one entry per active id, in the same order, so positions in both lists match.
QStringList activeTemplateTypes(const QStringList& activeIds, const TemplateList& templates,
                                const std::optional<QString>& selectedId,
                                const std::optional<TemplateRecord>& selectedRecord)
{
    QStringList types;
    for (const QString& id : activeIds) {
        std::optional<QString> type;
        // A record found in the list settles the matter: even if it has no type, the selected
        // record is not asked.
        if (const TemplateRecord* record = templateWithId(templates, id)) {
            type = templateTypeOf(*record);
        } else if (selectedId == id && selectedRecord) {
            type = templateTypeOf(*selectedRecord);
        }
        // An id without a record or type adds "" instead of being skipped, which would shift the
        // entries after it.
        types.append(type.value_or(QString()));
    }
    return types;
}

std::optional<QString> passOrderSubtitle(const QStringList& slotIds, const TemplateList& templates)
{
    const QString names = readerTemplateNames(slotIds, templates);
    if (names.isEmpty()) {
        return std::nullopt;
    }
    // The prefix is fixed text, not taken from the localised texts.
    return QStringLiteral("Apple Wallet: ") + names;
}

} // namespace merovin
