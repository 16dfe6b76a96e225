/*
 * Lets the user switch message channels on and off, reorder them and set the cascade, then save
 * the result. The constructor draws the page and starts load(), which fills prefs_ through
 * loadNow(); the edit methods change that local copy, and save() is what writes it. State changes
 * end in a refresh, and refresh() chooses between the loader, a note, a retry view and the channel
 * section from the three state flags. Edit rights are asked of the user data each time through
 * mayEdit(), so a change of session shows at the next refresh.
 */
#include "app/screens/settings/message_preferences_screen.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_row_drag.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_select_card.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/error_texts.h"
#include "app/l10n/texts/messaging_texts.h"
#include "app/log/log_categories.h"
#include "app/providers/user_data_provider.h"
#include "app/screens/settings/message_preferences_rules.h"
#include "app/screens/settings/settings_metrics.h"
#include "app/utils/exception_text.h"
#include "app/utils/friendly_error.h"
#include "platform/errors/error.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// Sits outside the namespace because Qt does not allow Q_INIT_RESOURCE to be used inside one.
static void initSettingsIcons()
{
    Q_INIT_RESOURCE(settings_icons);
}

namespace merovin {

namespace {

// What the channel list shows; rebuilt whenever any of it changes.
struct ChannelListView {
    std::vector<MessageChannel> channels;
    // One entry per channel, in the same order, with an empty string where there is no price.
    QStringList prices;
    bool editable = false;
    bool operator==(const ChannelListView&) const = default;
};

// Separates a denied read, which gets a plain note, from other failures, which get a retry button.
// The exception has to be rethrown because an exception_ptr gives no other access to its type.
bool refusedByTheRules(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return failureKind(error) == FailureKind::permissionDenied;
    } catch (...) {
        // Synchronous: classifies a caught error.
        return false;
    }
}

} // namespace

MessagePreferencesScreen::MessagePreferencesScreen(MessagePreferencesScreenServices services, QWidget* parent)
    : ScreenBase(parent), services_(std::move(services))
{
    initSettingsIcons();
    setObjectName(QStringLiteral("message-preferences-screen"));
    // Redraws when the user data changes, which also renews the edit rights on the page.
    subscribe(services_.user.data(), &UserDataProvider::changed);
    refreshNow();
    load();
}

bool MessagePreferencesScreen::mayEdit() const
{
    // Without user data the answer is false, so the page falls back to read-only.
    return services_.user &&
           messagingPreferencesEditable(services_.user->isEmployee(), services_.user->isCollaborator());
}

void MessagePreferencesScreen::load()
{
    // A call while already loading needs no new redraw, but still starts a read. unreadable_ can
    // keep its old value meanwhile: refresh() looks at loading_ first, and loadNow() settles the
    // flag when it ends.
    if (!loading_ || failed_) {
        loading_ = true;
        failed_ = false;
        requestRefresh();
    }
    scope_.start([this] { return loadNow(); });
}

QCoro::Task<> MessagePreferencesScreen::loadNow()
{
    QPointer<UserDataProvider> user = services_.user;
    try {
        if (!user) {
            throw Error({"messaging", "no-user-data"}, "no signed-in user data");
        }
        MessagingPrefs read = co_await user->getMessageChannels();
        prefs_ = std::move(read);
        unreadable_ = false;
    } catch (const std::exception&) {
        qCDebug(lcMessaging).noquote() << "Failed to load message channels: " + exceptionText(std::current_exception());
        loading_ = false;
        unreadable_ = refusedByTheRules(std::current_exception());
        // A failure sets exactly one of the two flags, so the page shows either the note or the
        // retry view.
        failed_ = !unreadable_;
        requestRefresh();
        co_return;
    }
    // The rows show now; their prices when the list arrives.
    if (services_.rates) {
        // Started after a successful read and not awaited, so slow prices do not hold back the
        // channels. When they arrive, the changed price list makes channelList() rebuild.
        scope_.start(services_.rates, [this](const std::optional<MessagingRates>& rates) {
            rates_ = rates;
            requestRefresh();
        });
    }
    loading_ = false;
    requestRefresh();
}

void MessagePreferencesScreen::reorder(int from, int to)
{
    if (!mayEdit()) {
        return;
    }
    // Indices out of range need no check here, since movedChannel() then returns the list
    // unchanged.
    prefs_.channels = movedChannel(prefs_.channels, from, to);
    requestRefresh();
}

void MessagePreferencesScreen::setChannelEnabled(int index, bool enabled)
{
    // The index comes from a tile's handler and is checked against the current list before it is
    // used.
    if (!mayEdit() || index < 0 || index >= static_cast<int>(prefs_.channels.size())) {
        return;
    }
    MessageChannel& channel = prefs_.channels[static_cast<std::size_t>(index)];
    channel = channel.copyWith(enabled, std::nullopt);
    requestRefresh();
}

void MessagePreferencesScreen::setCascade(bool cascade)
{
    if (!mayEdit()) {
        return;
    }
    prefs_.cascade = cascade;
    requestRefresh();
}

QCoro::Task<> MessagePreferencesScreen::save()
{
    if (saving_ || loading_ || failed_ || !mayEdit()) {
        co_return;
    }
    // Set before the first suspension, so a second press of Save during the write returns at the
    // check above.
    saving_ = true;
    // Drawn at once, so that the button is busy before the write starts.
    refresh();
    QPointer<UserDataProvider> user = services_.user;
    // A snapshot, because the switches and the drag still work while saving. The write and the
    // in-memory profile both use this copy, whatever is edited in the meantime.
    const MessagingPrefs prefs = prefs_;
    try {
        // The write finishes even when the page closes first; the in-memory data follows it only then.
        auto write = [user, prefs]() -> QCoro::Task<> {
            if (!user) {
                throw Error({"messaging", "no-user-data"}, "no signed-in user data");
            }
            co_await user->saveMessageChannels(prefs);
            // Tested again because the user data may have gone during the await. A write that
            // throws never gets here, so the in-memory profile keeps its old values.
            if (user) {
                user->applySavedProfile(savedMessagingProfile(user->accountData(), prefs));
            }
        };
        // The write captures the user data and the snapshot but not the screen, which may be
        // destroyed while it runs in the application's scope.
        QCoro::Task<> saving = TaskScope::application().run(std::move(write));
        co_await std::move(saving);
        MerovinToastOptions options;
        options.tone = MerovinToastTone::success;
        showMerovinToast(this, texts::settingsSaved(*ScreenTexts(nullptr)), options);
    } catch (const std::exception&) {
        qCDebug(lcMessaging).noquote() << "Failed to save message channels: " + exceptionText(std::current_exception());
        MerovinToastOptions options;
        options.tone = MerovinToastTone::error;
        showMerovinToast(this, texts::errorOccurred(*ScreenTexts(nullptr)), options);
    }
    // Reached after the success toast and after the error toast alike, so the button does not stay
    // busy after a failed write.
    saving_ = false;
    refresh();
}

// Puts everything the list shows into one compared value and gives no update function, so a
// switched channel, a move, a new price or a change of rights builds a new list. That keeps the
// indices captured by the handlers in line with prefs_.channels.
QWidget* MessagePreferencesScreen::channelList()
{
    const ScreenTexts t(nullptr);
    ChannelListView view{prefs_.channels, {}, mayEdit()};
    for (const MessageChannel& channel : prefs_.channels) {
        // A missing price is stored as an empty string instead of being skipped, to keep the
        // indices aligned. With three channels and a price for the second alone, the list is "",
        // price, "" and two tiles have no subtitle.
        view.prices.append(messageChannelPrice(*t, channel, rates_).value_or(QString()));
    }
    return row(QStringLiteral("channels"), view, [this, view] {
        const ScreenTexts t(nullptr);
        auto* list = new QWidget();
        list->setObjectName(QStringLiteral("messaging-channels"));
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(QMargins());
        column->setSpacing(0);
        // A read-only list gets no drag object, and therefore no registered handles below.
        MerovinRowDrag* drag =
            view.editable ? new MerovinRowDrag(list, [this](int from, int to) { reorder(from, to); }) : nullptr;
        QList<QWidget*> rows;
        for (std::size_t i = 0; i < view.channels.size(); ++i) {
            const MessageChannel& channel = view.channels[i];
            const int index = static_cast<int>(i);
            auto* leading = new MerovinOrderLeading(index, view.editable, channel.enabled, true);
            MerovinSwitchTileData data;
            data.leading = leading;
            data.title = messageChannelName(*t, channel.type);
            if (!view.prices[index].isEmpty()) {
                data.subtitle = view.prices[index];
            }
            data.value = channel.enabled;
            data.readOnly = !view.editable;
            if (view.editable) {
                data.onChanged = [this, index](bool enabled) { setChannelEnabled(index, enabled); };
            }
            MerovinSettingsTile* tile = makeMerovinSwitchTile(data);
            tile->setObjectName(messageChannelTypeName(channel.type));
            column->addWidget(tile);
            rows.append(tile);
            // The handle is registered under the channel's index, which is also the tile's
            // position in `rows`; reorder() relies on the two matching.
            if (drag != nullptr) {
                drag->addHandle(leading->handle(), index);
            }
        }
        if (drag != nullptr) {
            drag->setRows(rows);
        }
        return list;
    });
}

void MessagePreferencesScreen::refresh()
{
    const ScreenTexts t(nullptr);
    const bool editable = mayEdit();
    QList<QWidget*> shown;
    // Keyed by the edit right, because the read-only note is added when the row is built and a
    // change of right has to build it again.
    shown.append(row(QStringLiteral("intro"), editable, [&] {
        auto* intro = new QWidget();
        auto* column = new QVBoxLayout(intro);
        column->setContentsMargins(QMargins());
        column->addWidget(new MerovinText(texts::messageChannelsDescription(*t), merovinFont(MerovinFontRole::body),
                                          palette::color(palette::kSecondary), 0));
        if (!editable) {
            auto* note = new MerovinText(texts::messagingReadOnly(*t), merovinFont(MerovinFontRole::body),
                                         palette::color(palette::kMuted), 0);
            note->setObjectName(QStringLiteral("messaging-read-only"));
            column->addWidget(note);
        }
        return intro;
    }));
    // The order matters: loading hides the result of an earlier attempt, and the channels appear
    // when none of the three flags is set.
    if (loading_) {
        shown.append(row(QStringLiteral("state-loading"), true, [] {
            auto* box = new QWidget();
            auto* line = new QHBoxLayout(box);
            line->addStretch();
            line->addWidget(new MerovinLoader(kSettingsMetrics.messagingLoader));
            line->addStretch();
            box->setObjectName(QStringLiteral("messaging-loading"));
            return box;
        }));
    } else if (unreadable_) {
        shown.append(row(QStringLiteral("state-unreadable"), true, [&] {
            auto* note = new MerovinText(texts::messagingUnreadable(*t), merovinFont(MerovinFontRole::body),
                                         palette::color(palette::kSecondary), 0);
            note->setObjectName(QStringLiteral("messaging-unreadable"));
            return note;
        }));
    } else if (failed_) {
        shown.append(row(QStringLiteral("state-error"), true, [&] {
            auto* state = new MerovinErrorState(
                texts::errorOccurred(*t), [this] { load(); }, QString(), QStringLiteral("messaging-retry"));
            state->setObjectName(QStringLiteral("messaging-error"));
            return state;
        }));
    } else {
        MerovinSwitchTileData cascade;
        cascade.icon = MerovinIcon::outlined(QStringLiteral("route"));
        cascade.title = texts::messagingCascadeTitle(*t);
        cascade.subtitle = texts::messagingCascadeSubtitle(*t);
        cascade.value = prefs_.cascade;
        cascade.readOnly = !editable;
        // A read-only cascade tile gets no handler, and setCascade() checks the right again in
        // case it changed since the tile was drawn.
        if (editable) {
            cascade.onChanged = [this](bool on) { setCascade(on); };
        }
        QWidget* cascadeRow = switchRow(QStringLiteral("messaging-cascade"), cascade);
        cascadeRow->setObjectName(QStringLiteral("messaging-cascade"));
        shown.append(section(QStringLiteral("channels-section"), texts::messagingChannels(*t),
                             {channelList(), cascadeRow}, texts::messagingPricesNote(*t)));
    }
    // The actions function runs in the call that builds the page, so the button is made once and
    // saveButton_ is how later refreshes reach it.
    showSections(texts::messagingTitle(*t), kSettingsMetrics.contentWidth, shown, [this] {
        auto* button = new MerovinButton(
            texts::save(*ScreenTexts(nullptr)), [this] { scope_.start([this] { return save(); }); },
            MerovinButton::Variant::primary, MerovinButtonSize::regular);
        button->setObjectName(QStringLiteral("messaging-save"));
        saveButton_ = button;
        return QList<QWidget*>{button};
    });
    if (saveButton_) {
        // Only the owner has the toolbar's Save; a change of session hides or shows it.
        saveButton_->setVisible(editable);
        // While loading or after a failed load there is nothing to write; save() makes the same
        // check itself.
        saveButton_->setEnabled(!loading_ && !failed_);
        saveButton_->setBusy(saving_);
    }
}

} // namespace merovin
