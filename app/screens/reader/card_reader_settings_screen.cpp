/*
 * Builds the reader settings page from values_ (the settings held in memory) and readers_ (the
 * last reader list), and rebuilds it through refresh() whenever either changes. Rows do not write
 * settings themselves: their callbacks start a coroutine in scope_, which stores the value and
 * then asks for a refresh. The store opens asynchronously, so the page first shows default values,
 * and the setters that need store_ return early until it is set. Reader lists load in a separate
 * restartable scope, driven by changes of the connection state, the refresh button and the reader
 * choice. The writes themselves run in the application's scope, so they do not depend on the page.
 */
#include "app/screens/reader/card_reader_settings_screen.h"

#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_choice_controls.h"
#include "app/design/widgets/merovin_choice_sheet.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/invalid_texts.h"
#include "app/l10n/texts/reader_texts.h"
#include "app/l10n/texts/template_texts.h"
#include "app/l10n/texts/valid_texts.h"
#include "app/log/log_categories.h"
#include "app/providers/card_reader_provider.h"
#include "app/screens/reader/reader_resources.h"
#include "app/screens/reader/reader_screen_metrics.h"
#include "app/screens/settings/settings_rules.h"
#include "app/utils/exception_text.h"
#include "platform/async/task_scope.h"
#include "platform/prefs/preferences_store.h"

#include <QDebug>
#include <QVBoxLayout>

namespace merovin {

namespace {

// Shared by the pass order row and the button of the slots notice, so both lead to the same page.
const QString kPassOrderRoute = QStringLiteral("/settings/reader-pass-type-priority");

// Saves a setting in the application's scope: it is kept when the page closes first.
template <typename Save>
QCoro::Task<> saveSetting(Save save)
{
    // The callable moves into a scope that can outlive the page, so it must own what it uses:
    // callers capture the store by shared pointer and the setting by value, and leave this out.
    return TaskScope::application().run(std::move(save));
}

} // namespace

// The page is built once with the default values_, then filled in as the reader list and the
// stored settings arrive. The first reloadReadersIfMoved() always loads a list, because
// requestedConnected_ is still empty and an empty optional equals neither true nor false.
DesktopCardReaderSettingsScreen::DesktopCardReaderSettingsScreen(ReaderScreenServices services, QWidget* parent)
    : ScreenBase(parent), services_(std::move(services))
{
    ensureReaderResources();
    setObjectName(QStringLiteral("card-reader-settings-screen"));
    // Runs on every reported change. The reader list is requested again only when the connection
    // state moved, while the rows are always checked, since names, slots or templates may have
    // changed as well.
    services_.follow(this, [this] {
        reloadReadersIfMoved();
        requestRefresh();
    });
    refreshNow();
    reloadReadersIfMoved();
    scope_.start([this] { return loadSettings(); });
}

DesktopCardReaderSettingsScreen::~DesktopCardReaderSettingsScreen() = default;

// Uses the store handed in with the services, or opens one when there is none. store_ is set only
// once a store is available, and that is what turns loaded() true and lets the switches and the
// sound and window choices save.
QCoro::Task<> DesktopCardReaderSettingsScreen::loadSettings()
{
    std::shared_ptr<Preferences> store = services_.preferences;
    if (!store) {
        store = co_await PreferencesStore::open();
    }
    store_ = store;
    // Replaces the defaults in one go, so the next refresh shows all stored settings together.
    values_ = loadCardReaderPreferences(*store_);
    requestRefresh();
}

// Keeps a chatty provider from causing a request per notification. With false recorded, a change
// to connected loads one list and records true; further notifications while connected then stop at
// the comparison.
void DesktopCardReaderSettingsScreen::reloadReadersIfMoved()
{
    const bool connected = services_.reader && services_.reader->isConnected();
    if (requestedConnected_ == connected) {
        return;
    }
    reloadReaders();
}

void DesktopCardReaderSettingsScreen::reloadReaders()
{
    QPointer<CardReaderProvider> reader = services_.reader;
    // Recorded before the request starts rather than when it ends, so a notification that arrives
    // during the load sees an equal state and does not restart it.
    requestedConnected_ = reader && reader->isConnected();
    // Emptied at once, so the status row does not offer readers from the earlier state while the
    // new list is on its way.
    readers_.clear();
    requestRefresh();
    // A later reload supersedes this one: its list never lands.
    TaskScope& loads = readerLoads_.restart();
    // Checked after the restart, so a missing reader still drops the earlier load and leaves the
    // list empty.
    if (!reader) {
        return;
    }
    loads.start([reader] { return reader->getAllAvailableReaders(); },
                [this](const QList<ReaderEntry>& entries) {
                    // Reached only by a request that was not superseded, so readerRequests_ counts
                    // lists that landed, not lists asked for.
                    readers_ = offeredReaderEntries(entries);
                    ++readerRequests_;
                    requestRefresh();
                });
}

// Waits for the connection check before listing, so that the list reflects its outcome. The list
// is reloaded even when the connection state stayed the same, which reloadReadersIfMoved() would
// skip. Without a provider only the list is reset.
QCoro::Task<> DesktopCardReaderSettingsScreen::refreshReader()
{
    if (QPointer<CardReaderProvider> reader = services_.reader) {
        co_await reader->refreshConnection();
    }
    reloadReaders();
}

// Runs from the choice sheet through connecting to remembering the reader. It suspends several
// times, and the page's state can change at each of them, so what is needed later is copied or
// read again.
QCoro::Task<> DesktopCardReaderSettingsScreen::pickReader()
{
    // A copy, because a reload can clear readers_ while the sheet is open; the type lookup below
    // must search the same entries the user chose from.
    const QList<ReaderEntry> entries = readers_;
    const std::optional<QString> current =
        currentReaderIdentifier(entries, services_.reader && services_.reader->isConnected());
    QList<MerovinChoice<QString>> choices;
    for (const ReaderEntry& entry : entries) {
        const QString identifier = entry.value(QStringLiteral("identifier"));
        const QString name = entry.value(QStringLiteral("name"));
        const QString port = entry.value(QStringLiteral("port"));
        // A reader without a name is shown by its identifier, and one without a port gets no
        // second text. The identifier is the value that comes back from the sheet.
        choices.append({identifier, name.isEmpty() ? identifier : name,
                        port.isEmpty() ? std::nullopt : std::optional<QString>(port), std::nullopt});
    }
    QCoro::Task<std::optional<QString>> sheet =
        showMerovinChoiceSheet<QString>(this, choices, current, texts::reader(*ScreenTexts(nullptr)));
    const std::optional<QString> picked = co_await std::move(sheet);
    // A dismissed sheet gives no value, and picking the current reader changes nothing, so neither
    // reconnects. With no current reader, any pick differs from the empty optional and goes on.
    if (!picked || picked == current) {
        co_return;
    }
    // The sheet returns only the identifier, while connecting also needs the type. If two entries
    // shared an identifier, the last one's type would be used.
    QString type;
    for (const ReaderEntry& entry : entries) {
        if (entry.value(QStringLiteral("identifier")) == *picked) {
            type = entry.value(QStringLiteral("type"));
        }
    }
    // Taken only after the sheet has closed, since the provider may have been destroyed meanwhile;
    // the QPointer is then null and the pick is dropped. An entry without a type cannot be
    // connected to and ends here too.
    QPointer<CardReaderProvider> reader = services_.reader;
    if (type.isEmpty() || !reader) {
        co_return;
    }
    const bool connected = co_await reader->connectToSpecificReader(*picked, type);
    // Only a reader that did connect is remembered, so a failed attempt leaves the stored
    // preference as it was. A failed save is logged and does not undo the connection.
    if (connected && store_) {
        // Remembered, so that the next start connects to the same reader (in the application's scope: kept
        // when the page closes first).
        try {
            auto save = [store = store_, identifier = *picked] {
                return store->setString(CardReaderProvider::kPreferredReaderKey, identifier);
            };
            QCoro::Task<> saving = TaskScope::application().run(std::move(save));
            co_await std::move(saving);
        } catch (const std::exception&) {
            qCDebug(lcReader).noquote() << "Error saving " + CardReaderProvider::kPreferredReaderKey + ": " +
                                               exceptionText(std::current_exception());
        }
    }
    // Also runs after a failed connection, so the page shows the state the attempt left behind.
    reloadReaders();
}

// The reader notifies often: each row is rebuilt only when what it shows changed, switches flip in place.
void DesktopCardReaderSettingsScreen::refresh()
{
    const ScreenTexts t(nullptr);
    const bool connected = services_.reader && services_.reader->isConnected();
    QList<QWidget*> sections;
    sections.append(readerSection());
    sections.append(passesSection(connected));
    // The notice exists only when there is something to warn about. It sits between passes and
    // sounds, giving six sections instead of five.
    if (QWidget* notice = slotsNotice(connected)) {
        sections.append(notice);
    }
    sections.append(soundsSection(connected));
    sections.append(scanResultsSection());
    sections.append(automationSection());
    showSections(texts::cardReader(*t), kReaderScreenMetrics.settingsMaxWidth, sections);
}

// Shows the connection state and opens the reader choice when the row is tappable. readerRowView()
// decides text, tone and tappability from the connection, the name and the number of listed
// readers, so a list that lands can change this row without any change of connection.
QWidget* DesktopCardReaderSettingsScreen::readerSection()
{
    const ScreenTexts t(nullptr);
    const bool connected = services_.reader && services_.reader->isConnected();
    const QString name = connected ? services_.reader->readerDisplayName() : QString();
    const ReaderRowView view = readerRowView(*t, connected, name, static_cast<int>(readers_.size()));
    // The builder captures view by reference, so it may run only during this call. The tap handler
    // lives as long as the tile and therefore captures this alone.
    QWidget* status = row(QStringLiteral("card-reader-status"), view, [this, &view] {
        MerovinSettingsTileData data;
        data.icon = MerovinIcon::filled(QStringLiteral("nfc"));
        data.title = view.title;
        data.subtitle = view.subtitle;
        data.trailing = MerovinTrailing::status(cardReaderDotColor(view.tone), view.tappable);
        if (view.tappable) {
            data.onTap = [this] { scope_.start([this] { return pickReader(); }); };
        }
        auto* tile = new MerovinSettingsTile(data);
        tile->setObjectName(QStringLiteral("card-reader-status"));
        return tile;
    });
    return section(QStringLiteral("reader"), texts::reader(*t), {status}, std::nullopt, [this, &t] {
        auto* refreshButton = new MerovinIconButton(MerovinIcon::filled(QStringLiteral("refresh")), texts::refresh(*t),
                                                    [this] { scope_.start([this] { return refreshReader(); }); });
        refreshButton->setObjectName(QStringLiteral("card-reader-refresh"));
        return refreshButton;
    });
}

// Expects connected to come from services_.reader, as refresh() computes it: true then implies
// that the reader exists, which the pass order row relies on when it reads the slot plan.
QWidget* DesktopCardReaderSettingsScreen::passesSection(bool connected)
{
    const ScreenTexts t(nullptr);
    QList<QWidget*> rows;
    const QList<MerovinChoice<TemplateScope>> scopes = {
        {TemplateScope::all, texts::allTemplates(*t), std::nullopt, std::nullopt},
        {TemplateScope::selected, texts::templateScopeSelected(*t), std::nullopt, std::nullopt},
        {TemplateScope::sameType, texts::templateScopeSameType(*t), std::nullopt, std::nullopt},
    };
    QWidget* scope = choiceRow<TemplateScope>(
        QStringLiteral("card-reader-validation-scope"), MerovinIcon::outlined(QStringLiteral("layers")),
        texts::validatePassesFrom(*t), scopes, values_.validationScope,
        [this](const TemplateScope& value) { scope_.start([this, value] { return setValidationScope(value); }); });
    scope->setObjectName(QStringLiteral("card-reader-validation-scope"));
    rows.append(scope);
    // Employees do not get the pass order row, and without a connection nobody does.
    if (connected && !services_.employee()) {
        MerovinSettingsTileData data;
        data.icon = MerovinIcon::outlined(QStringLiteral("reorder"));
        data.title = texts::readerPassOrder(*t);
        data.subtitle = passOrderSubtitle(services_.reader->appleSlotPlan().slotIds, services_.templateList());
        data.onTap = [this] { services_.go(kPassOrderRoute); };
        // Holds exactly the texts that can change in this row. A new slot plan or template list
        // alters the subtitle and so makes the row differ from the one on screen; a missing
        // subtitle counts as empty.
        const QStringList view{data.title, data.subtitle.value_or(QString())};
        QWidget* order = row(QStringLiteral("card-reader-pass-order"), view, [&data] {
            auto* tile = new MerovinSettingsTile(data);
            tile->setObjectName(QStringLiteral("card-reader-pass-order"));
            return tile;
        });
        rows.append(order);
    }
    return section(QStringLiteral("passes"), texts::passes(*t), rows);
}

// Returns null when there is no reader or no warning, and the caller must then leave the section
// out. Unlike the pass order row it does not require a connection; that state is passed on to the
// rule that words the warning.
QWidget* DesktopCardReaderSettingsScreen::slotsNotice(bool connected)
{
    if (!services_.reader) {
        return nullptr;
    }
    const ScreenTexts t(nullptr);
    const AppleSlotPlan& plan = services_.reader->appleSlotPlan();
    const std::optional<QString> warning = appleSlotsWarningText(
        *t, plan.skipped, connected, services_.savedReaderOrder(), plan.slotIds, services_.templateList());
    if (!warning) {
        return nullptr;
    }
    // Employees see the warning without the button, because the page it opens is withheld from
    // them in the passes section too.
    const bool withAction = !services_.employee();
    // The button's text is part of the compared content and empty when there is no button, so a
    // change of role rebuilds the notice even if the warning stays the same.
    const QStringList view{*warning, texts::readerAppleSlotsFullTitle(*t),
                           withAction ? texts::readerPassOrder(*t) : QString()};
    return row(QStringLiteral("card-reader-apple-slots"), view, [this, &t, &warning, withAction] {
        QWidget* action = nullptr;
        if (withAction) {
            action = MerovinButton::text(texts::readerPassOrder(*t), [this] { services_.go(kPassOrderRoute); });
        }
        auto* notice =
            new MerovinNotice(MerovinNoticeTone::warning, *warning, texts::readerAppleSlotsFullTitle(*t), action);
        notice->setObjectName(QStringLiteral("card-reader-apple-slots"));
        return notice;
    });
}

// Ties a switch to its stored key and to the field in values_ that mirrors it. Both must name the
// same setting: the setter writes under key and then updates member, so a mismatched pair would
// store one setting and show another.
QWidget* DesktopCardReaderSettingsScreen::switchRow(const char* key, const char* icon, const QString& title,
                                                    const QString& subtitle, bool value,
                                                    bool CardReaderPreferences::*member)
{
    MerovinSwitchTileData data;
    data.icon = MerovinIcon::outlined(QString::fromLatin1(icon));
    data.title = title;
    data.subtitle = subtitle;
    data.value = value;
    const QString preference = QString::fromLatin1(key);
    // Turning this switch off must also turn off automatic closing, so it has its own setter; the
    // other switches write a single key.
    if (member == &CardReaderPreferences::stackScanDialogs) {
        data.onChanged = [this](bool next) { scope_.start([this, next] { return setStackScanDialogs(next); }); };
    } else {
        data.onChanged = [this, preference, member](bool next) {
            scope_.start([this, preference, next, member] { return setBool(preference, next, member); });
        };
    }
    // Calls the base class overload, which the using declaration in the class keeps visible beside
    // this one. The preference key also serves as the row's key.
    return switchRow(preference, data);
}

// Offers the known sounds by label but stores their name, so a translated or reworded label does
// not affect what is saved. As with the switches, key and member must belong to the same setting.
QWidget* DesktopCardReaderSettingsScreen::soundRow(const char* key, const QString& title, const QString& value,
                                                   QString CardReaderPreferences::*member)
{
    QList<MerovinChoice<QString>> choices;
    for (const ReaderSound& sound : readerSounds()) {
        choices.append({sound.name, sound.label, std::nullopt, std::nullopt});
    }
    const QString preference = QString::fromLatin1(key);
    return choiceRow<QString>(preference, MerovinIcon::outlined(QStringLiteral("music_note")), title, choices, value,
                              [this, preference, member](const QString& name) {
                                  scope_.start(
                                      [this, preference, name, member] { return setSound(preference, name, member); });
                              });
}

// The rows depend on the state: connected with notifications on gives four (buzzer, notification
// and two sounds), disconnected with notifications off gives just the notification switch.
QWidget* DesktopCardReaderSettingsScreen::soundsSection(bool connected)
{
    const ScreenTexts t(nullptr);
    QList<QWidget*> rows;
    if (connected) {
        QWidget* buzzer = switchRow("enableInvalidPassBeep", "volume_up", texts::invalidPassBuzzer(*t),
                                    texts::invalidPassBuzzerSubtitle(*t), values_.enableInvalidPassBeep,
                                    &CardReaderPreferences::enableInvalidPassBeep);
        buzzer->setObjectName(QStringLiteral("card-reader-buzzer"));
        rows.append(buzzer);
    }
    QWidget* notifications = switchRow("showNotifications", "notifications", texts::resultNotification(*t),
                                       texts::resultNotificationSubtitle(*t), values_.showNotifications,
                                       &CardReaderPreferences::showNotifications);
    notifications->setObjectName(QStringLiteral("card-reader-notifications"));
    rows.append(notifications);
    // Follows the value in memory, which changes only after the write succeeded, so the sound rows
    // appear or go together with the switch. Hiding them does not touch the stored sounds.
    if (values_.showNotifications) {
        QWidget* valid = soundRow("validPassSound", texts::validPassSound(*t), values_.validPassSound,
                                  &CardReaderPreferences::validPassSound);
        valid->setObjectName(QStringLiteral("card-reader-valid-sound"));
        QWidget* invalid = soundRow("invalidPassSound", texts::invalidPassSound(*t), values_.invalidPassSound,
                                    &CardReaderPreferences::invalidPassSound);
        invalid->setObjectName(QStringLiteral("card-reader-invalid-sound"));
        rows << valid << invalid;
    }
    return section(QStringLiteral("sounds"), texts::readerSoundsSection(*t), rows);
}

QWidget* DesktopCardReaderSettingsScreen::scanResultsSection()
{
    const ScreenTexts t(nullptr);
    QList<QWidget*> rows;
    QWidget* front = switchRow("bringToForeground", "flip_to_front", texts::bringWindowToFront(*t),
                               texts::bringWindowToFrontDescription(*t), values_.bringToForeground,
                               &CardReaderPreferences::bringToForeground);
    front->setObjectName(QStringLiteral("card-reader-bring-to-front"));
    QWidget* stack = switchRow("stackScanDialogs", "filter_none", texts::stackScanDialogs(*t),
                               texts::stackScanDialogsDescription(*t), values_.stackScanDialogs,
                               &CardReaderPreferences::stackScanDialogs);
    stack->setObjectName(QStringLiteral("card-reader-stack-dialogs"));
    rows << front << stack;
    // Automatic closing is offered only while dialogs are stacked. setStackScanDialogs() clears it
    // when stacking ends, so it cannot stay on unseen after that switch is turned off here.
    if (values_.stackScanDialogs) {
        QWidget* autoClose = switchRow("autoCloseValidDialogs", "timer", texts::autoCloseValidDialogs(*t),
                                       texts::autoCloseValidDialogsDescription(*t), values_.autoCloseValidDialogs,
                                       &CardReaderPreferences::autoCloseValidDialogs);
        autoClose->setObjectName(QStringLiteral("card-reader-auto-close"));
        rows << autoClose;
    }
    return section(QStringLiteral("scan-results"), texts::readerScanResultsSection(*t), rows);
}

// Staff check-in and the repeat-tap window are always present; the quick stamp between them
// depends on the active templates.
QWidget* DesktopCardReaderSettingsScreen::automationSection()
{
    const ScreenTexts t(nullptr);
    QList<QWidget*> rows;
    QWidget* checkIn = switchRow("autoEmployeeCheckInOut", "badge", texts::autoEmployeeCheckInOut(*t),
                                 texts::autoEmployeeCheckInOutDescription(*t), values_.autoEmployeeCheckInOut,
                                 &CardReaderPreferences::autoEmployeeCheckInOut);
    checkIn->setObjectName(QStringLiteral("card-reader-auto-check-in"));
    rows << checkIn;
    // The two selection callbacks are optional and count as no selection when unset. The id and
    // template list callbacks are called without a check and must be set; a missing id list is
    // treated as empty.
    const QStringList types =
        activeTemplateTypes(services_.activeIds().value_or(QStringList()), services_.templateList(),
                            services_.selectedTemplateId ? services_.selectedTemplateId() : std::nullopt,
                            services_.selectedTemplateData ? services_.selectedTemplateData() : std::nullopt);
    if (showStampOnEveryTapToggle(types)) {
        // This key is spelled differently from its neighbours. Keys identify values already on
        // disk, so changing the spelling would cut the setting off from what users have stored.
        QWidget* stamp = switchRow("stamp_on_every_tap", "replay", texts::quickStamp(*t), texts::quickStampSubtitle(*t),
                                   values_.stampOnEveryTap, &CardReaderPreferences::stampOnEveryTap);
        stamp->setObjectName(QStringLiteral("card-reader-quick-stamp"));
        rows << stamp;
    }
    // Choices carry plain seconds, the unit that is stored: the last one saves 120, not 2.
    QList<MerovinChoice<int>> windows;
    for (int seconds : {15, 30, 60, 120}) {
        windows.append({seconds, texts::repeatTapWindowSeconds(*t, seconds), std::nullopt, std::nullopt});
    }
    QWidget* repeat =
        choiceRow<int>(QStringLiteral("card-reader-repeat-tap"), MerovinIcon::outlined(QStringLiteral("timer")),
                       texts::repeatTapWindow(*t), windows, values_.repeatTapWindowSeconds, [this](const int& seconds) {
                           scope_.start([this, seconds] { return setRepeatTapWindow(seconds); });
                       });
    repeat->setObjectName(QStringLiteral("card-reader-repeat-tap"));
    rows << repeat;
    return section(QStringLiteral("automation"), texts::readerAutomationSection(*t), rows,
                   texts::repeatTapWindowSubtitle(*t));
}

// Stores first and updates values_ afterwards, so memory does not run ahead of the store. The
// parameters are taken by value because the coroutine suspends, and references to a caller's
// strings could dangle by the time it resumes.
QCoro::Task<> DesktopCardReaderSettingsScreen::setBool(QString key, bool value, bool CardReaderPreferences::*member)
{
    // A local share keeps the store alive across the suspension. It is null until loadSettings()
    // has finished, and a flip before that is dropped without changing anything.
    std::shared_ptr<Preferences> store = store_;
    if (!store) {
        co_return;
    }
    try {
        QCoro::Task<> saving = saveSetting([store, key, value] { return store->setBool(key, value); });
        co_await std::move(saving);
    } catch (const std::exception&) {
        qCDebug(lcReader).noquote() << "Error saving " + key + ": " + exceptionText(std::current_exception());
        // Returns before the assignment, so the field keeps the value from before the flip.
        co_return;
    }
    values_.*member = value;
    requestRefresh();
}

// Same order as setBool(): the write, then the field, then the refresh. A failed write therefore
// leaves the previous sound selected.
QCoro::Task<> DesktopCardReaderSettingsScreen::setSound(QString key, QString name,
                                                        QString CardReaderPreferences::*member)
{
    std::shared_ptr<Preferences> store = store_;
    if (!store) {
        co_return;
    }
    try {
        QCoro::Task<> saving = saveSetting([store, key, name] { return store->setString(key, name); });
        co_await std::move(saving);
    } catch (const std::exception&) {
        qCDebug(lcReader).noquote() << "Error saving " + key + ": " + exceptionText(std::current_exception());
        co_return;
    }
    values_.*member = name;
    requestRefresh();
}

// Has a fixed key and field, as this is the only number stored here. The new window appears in the
// row after the write.
QCoro::Task<> DesktopCardReaderSettingsScreen::setRepeatTapWindow(int seconds)
{
    std::shared_ptr<Preferences> store = store_;
    if (!store) {
        co_return;
    }
    try {
        QCoro::Task<> saving = saveSetting(
            [store, seconds] { return store->setInt(QStringLiteral("repeat_tap_window_seconds"), seconds); });
        co_await std::move(saving);
    } catch (const std::exception&) {
        qCDebug(lcReader).noquote() << "Error saving repeat-tap window setting: " +
                                           exceptionText(std::current_exception());
        co_return;
    }
    values_.repeatTapWindowSeconds = seconds;
    requestRefresh();
}

// Keeps the two dialog settings consistent. With both on, turning stacking off stores false for
// both; turning it on again writes only its own key, so automatic closing comes back as off.
QCoro::Task<> DesktopCardReaderSettingsScreen::setStackScanDialogs(bool value)
{
    std::shared_ptr<Preferences> store = store_;
    if (!store) {
        co_return;
    }
    try {
        // Both writes form one task in the application's scope, so closing the page between them
        // does not leave the second undone. The lambda is a coroutine whose captures live in the
        // closure, which must therefore stay alive until the task ends.
        QCoro::Task<> saving = saveSetting([store, value]() -> QCoro::Task<> {
            co_await store->setBool(QStringLiteral("stackScanDialogs"), value);
            if (!value) {
                co_await store->setBool(QStringLiteral("autoCloseValidDialogs"), false);
            }
        });
        co_await std::move(saving);
    } catch (const std::exception&) {
        qCDebug(lcReader).noquote() << "Error saving scan dialog stacking setting: " +
                                           exceptionText(std::current_exception());
        co_return;
    }
    values_.stackScanDialogs = value;
    // Mirrors the second write, so that the next refresh and later reads of values_ agree with the
    // store.
    if (!value) {
        values_.autoCloseValidDialogs = false;
    }
    requestRefresh();
}

// Works the other way round from the switches: the choice shows at once and is saved afterwards.
// It does not use store_ either, as saveValidationScope() takes just the scope.
QCoro::Task<> DesktopCardReaderSettingsScreen::setValidationScope(TemplateScope scope)
{
    values_.validationScope = scope;
    requestRefresh();
    QCoro::Task<> saving = saveSetting([scope] { return reader_preferences::saveValidationScope(scope); });
    co_await std::move(saving);
}

} // namespace merovin
