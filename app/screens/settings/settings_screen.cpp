#include "app/screens/settings/settings_screen.h"

#include "app/design/widgets/merovin_toast.h"
#include "app/log/log_categories.h"

#include "app/config/auth_endpoints.h"
#include "app/config/build_info.h"
#include "app/config/package_identity.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_choice_controls.h"
#include "app/design/widgets/merovin_message_sheets.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_select_card.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/l10n/localization_provider.h"
#include "app/navigation/hooks/reader_hook.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/settings/startup_switch.h"
#include "app/providers/settings/template_scope_preference.h"
#include "app/providers/templates_provider.h"
#include "app/providers/user_data_provider.h"
#include "app/screens/desktop/sidebar_account.h"
#include "app/screens/settings/app_version_label.h"
#include "app/screens/settings/mobile_app_sheet.h"
#include "app/screens/settings/settings_metrics.h"
#include "app/screens/settings/settings_rules.h"
#include "app/screens/templates/desktop_active_template_list.h"
#include "app/widgets/account/account_avatar.h"
#include "app/widgets/account/account_rules.h"
#include "app/widgets/account/account_switcher_sheet.h"
#include "platform/async/task_scope.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/os/window_control.h"
#include "platform/prefs/preferences_store.h"

#include <QDebug>
#include <QDesktopServices>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace merovin {

namespace {

std::unique_ptr<AppLocalizations> appTexts()
{
    return lookupAppLocalizations(AppL10n::locale());
}

struct PageRow {
    SettingsRowId row;
    QString (AppLocalizations::*title)() const;
    QString (AppLocalizations::*subtitle)() const;
    const char* icon;
    const char* route;
};

const PageRow kPageRows[] = {
    {SettingsRowId::signUp, &AppLocalizations::enrollHubTitle, &AppLocalizations::enrollHubSubtitle, "qr_code",
     "/enroll"},
    {SettingsRowId::membershipPlans, &AppLocalizations::membershipPlans, &AppLocalizations::manageMembershipPlans,
     "card_membership", "/membership-plans"},
    {SettingsRowId::locations, &AppLocalizations::locations, &AppLocalizations::locationsSubtitle, "storefront",
     "/locations"},
    {SettingsRowId::companies, &AppLocalizations::companies, &AppLocalizations::companiesSubtitle, "apartment",
     "/companies"},
    {SettingsRowId::teamMembers, &AppLocalizations::teamMembers, &AppLocalizations::teamMembersSubtitle, "groups",
     "/team-members"},
    {SettingsRowId::terminals, &AppLocalizations::terminalsTitle, &AppLocalizations::terminalsSubtitle, "router",
     "/terminals"},
    {SettingsRowId::invoices, &AppLocalizations::invoices, &AppLocalizations::invoicesSubtitle, "receipt_long",
     "/invoices"},
};

const char* rowKey(SettingsRowId row)
{
    switch (row) {
    case SettingsRowId::account:
        return "settings-account";
    case SettingsRowId::activeTemplate:
        return "settings-active-template";
    case SettingsRowId::cardReader:
        return "settings-card-reader";
    case SettingsRowId::terminals:
        return "settings-terminals-row";
    default:
        return nullptr;
    }
}

std::optional<auth::AuthUser> authUser(const QPointer<UserDataProvider>& provider)
{
    return provider ? provider->signedInUser() : std::nullopt;
}

QString keyOf(SettingsRowId row)
{
    return toString(row);
}

// What a row shows; the row is rebuilt when it changes.
struct RowView {
    QString title;
    std::optional<QString> subtitle;
    QString state; // what else it shows
    bool operator==(const RowView&) const = default;
};

// Stores one switch of the page, in the page's store or the process-wide one while the page has none yet.
QCoro::Task<> storeSwitch(std::shared_ptr<Preferences> store, QString key, bool value)
{
    if (!store) {
        store = co_await PreferencesStore::open();
    }
    co_await store->setBool(key, value);
}

// Stores one switch to its end, also when the page goes, and awaits it from the caller's scope.
QCoro::Task<> storeSwitchToTheEnd(std::shared_ptr<Preferences> store, QString key, bool value)
{
    return TaskScope::application().run([store, key, value] { return storeSwitch(store, key, value); });
}

struct StartupChange {
    StartupState requested;
    StartupState now;
};

// Asks for the start-up task to be on or off, then reads what the system says it is.
QCoro::Task<StartupChange> changeStartup(std::shared_ptr<StartupSwitch> startup, bool enable)
{
    // The change is named before it is awaited (GCC 12 and co_await inside a conditional expression).
    QCoro::Task<StartupState> change = enable ? startup->requestEnable() : startup->disable();
    const StartupState requested = co_await std::move(change);
    const StartupState now = co_await startup->state();
    const StartupChange result{requested, now};
    co_return result;
}

// Makes the change to its end, also when the page goes, and awaits it from the caller's scope.
QCoro::Task<StartupChange> changeStartupToTheEnd(std::shared_ptr<StartupSwitch> startup, bool enable)
{
    return TaskScope::application().run([startup, enable] { return changeStartup(startup, enable); });
}

} // namespace

SettingsScreen::SettingsScreen(SettingsScreenServices services, QWidget* parent)
    : ScreenBase(parent), services_(std::move(services))
{
    ensureAccountResources();
    setObjectName(QStringLiteral("settings-screen"));
    if (!services_.startup) {
        services_.startup = std::make_shared<StartupSwitch>();
    }
    subscribe(services_.switching.provider.data(), &UserDataProvider::changed);
    subscribe(services_.switching.selection.data(), &GlobalTemplateProvider::changed);
    subscribe(services_.templates.data(), &TemplatesProvider::changed);
    subscribe(services_.localization.data(), &LocalizationProvider::changed);
    subscribe(services_.readerChanges.data(), &ReaderHook::changed);
    refreshNow();
    keepScrollPlace();
    loadSettings();
    auto version = [] { return installedAppVersion(); };
    scope_.start(version, [this](const QString&) {
        packageVersion_ = BuildInfo::version();
        requestRefresh();
    });
}

SettingsScreen::~SettingsScreen() = default;

// The page comes back where it was left: once its rows reach that far, and unless it was scrolled first.
void SettingsScreen::keepScrollPlace()
{
    auto* scroll = page() ? page()->findChild<QScrollArea*>() : nullptr;
    if (!scroll || !services_.savedScroll || !services_.saveScroll) {
        return;
    }
    QScrollBar* bar = scroll->verticalScrollBar();
    const int saved = services_.savedScroll();
    auto restoring = std::make_shared<bool>(saved > 0);
    connect(bar, &QScrollBar::rangeChanged, this, [bar, saved, restoring](int, int maximum) {
        if (*restoring && maximum >= saved) {
            *restoring = false;
            bar->setValue(saved);
        }
    });
    connect(bar, &QScrollBar::valueChanged, this, [this, restoring](int value) {
        if (isVisible()) {
            *restoring = false;
            services_.saveScroll(value);
        }
    });
}

bool SettingsScreen::storeBuild() const
{
    return services_.isStoreBuild ? services_.isStoreBuild() : PackageIdentity::isPackaged();
}

bool SettingsScreen::openUrl(const QUrl& url)
{
    const bool opened = services_.openUrl ? services_.openUrl(url) : QDesktopServices::openUrl(url);
    if (!opened) {
        qCDebug(lcShell).noquote() << "Could not launch" << url.toString();
    }
    return opened;
}

void SettingsScreen::loadSettings()
{
    auto opening = [] { return PreferencesStore::open(); };
    scope_.start(opening, [this](const std::shared_ptr<Preferences>& store) {
        takeStoredSettings(store);
        auto reading = [startup = services_.startup] { return startup->state(); };
        scope_.start(reading, [this](StartupState state) {
            startupState_ = state;
            startOnStartup_ = state == StartupState::enabled;
            loaded_ = true;
            requestRefresh();
        });
    });
}

void SettingsScreen::takeStoredSettings(const std::shared_ptr<Preferences>& store)
{
    store_ = store;
    runInBackground_ = store->getBool(QStringLiteral("runInBackgroundWhenClosed")).value_or(false);
    const auto scope = store->getString(kActivityTemplateScopeKey);
    entrancesScope_ = (scope ? templateScopeFromName(*scope) : std::nullopt).value_or(TemplateScope::sameType);
    preventSleep_ = store->getBool(QStringLiteral("preventSystemSleep")).value_or(true);
    preventUsbSleep_ = store->getBool(QStringLiteral("preventUsbSleep")).value_or(false);
    requestRefresh();
}

void SettingsScreen::refresh()
{
    const auto t = appTexts();
    UserDataProvider* provider = services_.switching.provider;
    GlobalTemplateProvider* selection = services_.switching.selection;
    const TemplateList noTemplates;
    SettingsGateFacts facts;
    facts.templates = services_.templates ? &services_.templates->templates() : &noTemplates;
    if (provider) {
        facts.isCollaborator = provider->isCollaborator();
        facts.isEmployee = provider->isEmployee();
        facts.hasMembershipPermission = [provider](const QString& permission) {
            return provider->hasMembershipPermission(permission);
        };
        facts.actingAccountId = provider->actingAccountId();
        facts.effectiveUserId = provider->effectiveUserId();
        facts.switchableAccountCount = static_cast<int>(provider->switchableAccountIds().size());
    }
    if (selection) {
        facts.selectedTemplateId = selection->selectedTemplateId();
        facts.storedTemplateRecord = selection->selectedTemplateData();
    }
    const SettingsGates gates = settingsGatesFrom(facts);
    shown_ = settingsLayout(gates);
    readerShown_.reset();

    QList<QWidget*> sections;
    for (const SettingsSectionSpec& spec : shown_) {
        QList<QWidget*> rows;
        for (SettingsRowId row : spec.rows) {
            if (QWidget* widget = buildRow(row)) {
                if (const char* key = rowKey(row)) {
                    widget->setObjectName(QString::fromLatin1(key));
                }
                rows.append(widget);
            }
        }
        MerovinSection* section = this->section(toString(spec.id), settingsSectionTitle(*t, spec.id), rows);
        section->setObjectName(QStringLiteral("settings-section-") + toString(spec.id).mid(18));
        sections.append(section);
    }
    sections.append(row(QStringLiteral("version"), RowView{}, [] {
        auto* version = new AppVersionLabel();
        version->setAlignment(Qt::AlignHCenter);
        return version;
    }));
    showSections(t->settings(), kSettingsMetrics.contentWidth, sections);
}

QWidget* SettingsScreen::buildRow(SettingsRowId row)
{
    switch (row) {
    case SettingsRowId::account:
        return accountRow();
    case SettingsRowId::accountSwitcher:
        return accountSwitcherRow();
    case SettingsRowId::activeTemplate:
        return activeTemplateRow();
    case SettingsRowId::entrancesScope:
        return scopeRow();
    case SettingsRowId::messaging: {
        MerovinSettingsTileData data;
        data.icon = MerovinIcon::outlined(QStringLiteral("message"));
        data.title = appTexts()->messagingTitle();
        UserDataProvider* provider = services_.switching.provider;
        // A team member's role may not read the account's document; its own channels are not the account's.
        const bool unreadable = provider && provider->isCollaborator() && !provider->hasAccountDocument();
        data.subtitle = unreadable
                            ? appTexts()->messagingUnreadable()
                            : messagingRowSubtitle(*appTexts(), provider ? provider->accountData() : std::nullopt);
        data.onTap = [this] { go(QStringLiteral("/settings/message-preferences")); };
        return tileRow(row, data);
    }
    case SettingsRowId::cardReader:
        return cardReaderRow();
    case SettingsRowId::language:
        return languageRow();
    case SettingsRowId::mobileApp: {
        MerovinSettingsTileData data;
        data.icon = MerovinIcon::outlined(QStringLiteral("phone_iphone"));
        data.title = appTexts()->mobileApp();
        data.subtitle = appTexts()->mobileAppDescription();
        data.onTap = [this] { scope_.start([this] { return showMobileAppSheet(); }); };
        QWidget* tile = tileRow(row, data);
        tile->setObjectName(QStringLiteral("settings-mobile-app"));
        return tile;
    }
    case SettingsRowId::startOnStartup:
    case SettingsRowId::preventSystemSleep:
    case SettingsRowId::preventUsbSleep:
    case SettingsRowId::runInBackground:
        return switchRow(row);
    case SettingsRowId::appUpdates:
        return updatesRow();
    default:
        return pageRow(row);
    }
}

// A plain tile of texts and an action, rebuilt when its texts or `state` change.
QWidget* SettingsScreen::tileRow(SettingsRowId row, const MerovinSettingsTileData& data, const QString& state)
{
    return this->row(keyOf(row), RowView{data.title, data.subtitle, state},
                     [&data] { return new MerovinSettingsTile(data); });
}

QWidget* SettingsScreen::accountSwitcherRow()
{
    UserDataProvider* provider = services_.switching.provider;
    const std::optional<QString> current = currentAccountIdOf(provider);
    const bool shown = provider && current && provider->switchableAccountIds().size() >= 2;
    const RowView view{shown ? provider->accountName(*current) : QString(), current, QString::number(shown)};
    return row(keyOf(SettingsRowId::accountSwitcher), view, [this] {
        AccountSwitchContext switching = services_.switching;
        return new AccountSwitcherRow(services_.switching.provider, [this, switching] {
            scope_.start([this, switching] { return showAccountSwitcherSheet(this, switching); });
        });
    });
}

void SettingsScreen::go(const QString& route)
{
    if (services_.switching.navigate) {
        services_.switching.navigate(route);
    }
}

QWidget* SettingsScreen::pageRow(SettingsRowId row)
{
    const auto t = appTexts();
    for (const PageRow& entry : kPageRows) {
        if (entry.row != row) {
            continue;
        }
        MerovinSettingsTileData data;
        data.icon = MerovinIcon::outlined(QString::fromLatin1(entry.icon));
        data.title = ((*t).*(entry.title))();
        data.subtitle = ((*t).*(entry.subtitle))();
        const QString route = QString::fromLatin1(entry.route);
        data.onTap = [this, route] { go(route); };
        QWidget* tile = tileRow(row, data);
        tile->setObjectName(QStringLiteral("settings-row-") + toString(row).mid(14));
        return tile;
    }
    return nullptr;
}

QWidget* SettingsScreen::accountRow()
{
    UserDataProvider* provider = services_.switching.provider;
    const auto user = authUser(provider);
    const AccountRowIdentity identity = settingsAccountRow(
        provider ? provider->userData() : std::nullopt,
        user ? std::optional<QString>(QString::fromStdString(user->displayName)) : std::nullopt,
        user ? std::optional<QString>(QString::fromStdString(user->email)) : std::nullopt, appTexts()->account());
    MerovinAccountTileData data;
    data.name = identity.name;
    data.email = identity.email;
    data.photoUrl = identity.photoUrl;
    data.initial = sidebarAccountInitial(identity.name);
    data.onTap = [this] { go(QStringLiteral("/settings/account")); };
    const RowView view{identity.name, identity.email, identity.photoUrl.value_or(QString())};
    return row(keyOf(SettingsRowId::account), view, [&data] { return new MerovinAccountTile(data); });
}

QWidget* SettingsScreen::activeTemplateRow()
{
    const auto t = appTexts();
    GlobalTemplateProvider* selection = services_.switching.selection;
    const TemplateList noTemplates;
    const TemplateList& templates = services_.templates ? services_.templates->templates() : noTemplates;
    const QStringList activeIds = selection ? selection->selectedTemplateIds() : QStringList();
    std::optional<QString> title = activeTemplatesTitle(*t, activeIds, templates);
    if (!title && selection && selection->selectedTemplateData()) {
        const QString stored = templateDisplayName(*selection->selectedTemplateData(), QString());
        if (!stored.isEmpty()) {
            title = stored;
        }
    }
    SettingsGateFacts facts;
    facts.templates = &templates;
    if (selection) {
        facts.selectedTemplateId = selection->selectedTemplateId();
        facts.storedTemplateRecord = selection->selectedTemplateData();
    }
    const std::optional<TemplateRecord> record = settingsActiveTemplateRecord(facts);
    MerovinSettingsTileData data;
    const QString iconUrl = desktopTemplateIconUrl(record ? &*record : nullptr);
    data.title = title.value_or(t->chooseATemplate());
    data.subtitle = templates.empty() ? t->clickToPickActiveTemplate()
                                      : t->activeTemplatesCount(activeTemplateCount(activeIds, templates),
                                                                static_cast<int>(templates.size()));
    data.onTap = [this] { go(QStringLiteral("/settings/active-templates")); };
    return row(keyOf(SettingsRowId::activeTemplate), RowView{data.title, data.subtitle, iconUrl}, [&data, &iconUrl] {
        auto* leading = new MerovinImageTile(iconUrl.isEmpty() ? std::nullopt : std::optional<QString>(iconUrl),
                                             MerovinIcon::outlined(QStringLiteral("style")));
        leading->setFixedWidth(kSettingsMetrics.templateIcon);
        MerovinSettingsTileData shown = data;
        shown.leading = leading;
        return new MerovinSettingsTile(shown);
    });
}

CardReaderRowView SettingsScreen::readerRowNow() const
{
    const bool connected = services_.readerConnected && services_.readerConnected();
    const QString name = connected && services_.readerDisplayName ? services_.readerDisplayName() : QString();
    const std::optional<QString> warning =
        connected && services_.readerAppleSlotsWarning ? services_.readerAppleSlotsWarning() : std::nullopt;
    return cardReaderRowView(*appTexts(), connected, name, warning);
}

// Rebuilt only when what it shows changed (the reader notifies often).
QWidget* SettingsScreen::cardReaderRow()
{
    const CardReaderRowView view = readerRowNow();
    readerShown_ = view;
    const QString title = appTexts()->cardReader();
    return row(keyOf(SettingsRowId::cardReader), std::make_pair(title, view), [this, &view, &title] {
        MerovinSettingsTileData data;
        data.icon = MerovinIcon::filled(QStringLiteral("nfc"));
        data.title = title;
        data.subtitle = view.subtitle;
        if (view.label == CardReaderRowLabel::appleSlotsWarning) {
            data.subtitleColor = cardReaderDotColor(CardReaderDotTone::warning);
        }
        data.trailing = MerovinTrailing::status(cardReaderDotColor(view.tone));
        data.onTap = [this] { go(QStringLiteral("/settings/card-reader")); };
        return new MerovinSettingsTile(data);
    });
}

QWidget* SettingsScreen::languageRow()
{
    const auto t = appTexts();
    MerovinSettingsTileData data;
    data.icon = MerovinIcon::outlined(QStringLiteral("language"));
    data.title = t->language();
    const AppLocale locale = services_.localization ? services_.localization->locale() : AppL10n::locale();
    const QString name = LocalizationProvider::getLanguageName(locale);
    data.subtitle = services_.localization && services_.localization->followsSystem()
                        ? t->systemLanguage() + QStringLiteral(" (") + name + QStringLiteral(")")
                        : name;
    data.onTap = [this] { go(QStringLiteral("/settings/language")); };
    QWidget* tile = tileRow(SettingsRowId::language, data);
    tile->setObjectName(QStringLiteral("settings-row-language"));
    return tile;
}

QWidget* SettingsScreen::scopeRow()
{
    const auto t = appTexts();
    const QList<MerovinChoice<TemplateScope>> choices = {
        {TemplateScope::all, t->allTemplates(), std::nullopt, std::nullopt},
        {TemplateScope::selected, t->templateScopeSelected(), std::nullopt, std::nullopt},
        {TemplateScope::sameType, t->templateScopeSameType(), std::nullopt, std::nullopt},
    };
    QWidget* tile = choiceRow<TemplateScope>(
        keyOf(SettingsRowId::entrancesScope), MerovinIcon::outlined(QStringLiteral("layers")), t->entryLogs(), choices,
        entrancesScope_, [this](const TemplateScope& scope) {
            entrancesScope_ = scope;
            TaskScope::application().start([scope] { return saveActivityTemplateScope(scope); });
            requestRefresh();
        });
    tile->setObjectName(QStringLiteral("settings-row-entrancesScope"));
    return tile;
}

QWidget* SettingsScreen::switchRow(SettingsRowId row)
{
    const auto t = appTexts();
    MerovinSwitchTileData data;
    switch (row) {
    case SettingsRowId::startOnStartup:
        data.icon = MerovinIcon::outlined(QStringLiteral("power_settings_new"));
        data.title = t->startOnSystemStartup();
        data.subtitle = t->startOnSystemStartupDescription();
        data.value = startOnStartup_;
        if (startupState_ != StartupState::disabledByPolicy) {
            data.onChanged = [this](bool value) { setStartOnSystemStartup(value); };
        }
        break;
    case SettingsRowId::preventSystemSleep:
        data.icon = MerovinIcon::outlined(QStringLiteral("bedtime"));
        data.title = t->preventSystemSleep();
        data.subtitle = t->preventSystemSleepDescription();
        data.value = preventSleep_;
        data.onChanged = [this](bool value) { setPreventSystemSleep(value); };
        break;
    case SettingsRowId::preventUsbSleep:
        data.icon = MerovinIcon::outlined(QStringLiteral("usb"));
        data.title = t->preventUsbSleep();
        data.subtitle = t->preventUsbSleepDescription();
        data.value = preventUsbSleep_;
        data.onChanged = [this](bool value) { setPreventUsbSleep(value); };
        break;
    default:
        data.icon = MerovinIcon::outlined(QStringLiteral("layers"));
        data.title = t->runInBackgroundWhenClosed();
        data.subtitle = t->runInBackgroundWhenClosedDescription();
        data.value = runInBackground_;
        data.onChanged = [this](bool value) { setRunInBackgroundWhenClosed(value); };
        break;
    }
    QWidget* tile = switchRow(keyOf(row), data);
    tile->setObjectName(QStringLiteral("settings-row-") + toString(row).mid(14));
    return tile;
}

void SettingsScreen::setPreventSystemSleep(bool value)
{
    preventSleep_ = value;
    requestRefresh();
    storeSwitchThen(QStringLiteral("preventSystemSleep"), value, [this, value] {
        const std::function<void()>& call = value ? services_.preventSleep : services_.allowSleep;
        if (call) {
            call();
        }
    });
}

void SettingsScreen::setPreventUsbSleep(bool value)
{
    preventUsbSleep_ = value;
    requestRefresh();
    storeSwitchThen(QStringLiteral("preventUsbSleep"), value, [this, value] {
        const std::function<void()>& call =
            value ? services_.disableUsbSelectiveSuspend : services_.enableUsbSelectiveSuspend;
        if (call) {
            call();
        }
    });
}

void SettingsScreen::setRunInBackgroundWhenClosed(bool value)
{
    storeSwitchThen(QStringLiteral("runInBackgroundWhenClosed"), value, [this, value] {
        if (services_.window) {
            services_.window->setPreventClose(value);
        }
        runInBackground_ = value;
        requestRefresh();
    });
}

void SettingsScreen::setStartOnSystemStartup(bool value)
{
    startOnStartup_ = value;
    requestRefresh();
    auto changing = [startup = services_.startup, value] { return changeStartupToTheEnd(startup, value); };
    scope_.start(changing, [this, value](StartupChange change) {
        // The switch shows what the system answers, also after a failed change.
        startupState_ = change.now;
        startOnStartup_ = change.now == StartupState::enabled;
        requestRefresh();
        const bool refused = value && change.requested == StartupState::disabledByUser;
        if (!refused && startOnStartup_ != value) {
            // The change did not take: say so; the switch already shows the true state.
            MerovinToastOptions options;
            options.tone = MerovinToastTone::error;
            showMerovinToast(this, appTexts()->somethingWentWrong(), options);
        }
        if (refused) {
            const auto t = appTexts();
            MerovinMessageSheetOptions options;
            options.key = QStringLiteral("startup-disabled-in-windows");
            options.actionLabel = t->openWindowsStartupSettings();
            auto asking = [this, message = t->startupDisabledInWindows(), title = t->startOnSystemStartup(), options] {
                return showMerovinMessageSheet(this, message, title, options);
            };
            scope_.start(asking, [this](bool openSettings) {
                if (openSettings) {
                    openUrl(QUrl(QStringLiteral("ms-settings:startupapps")));
                }
            });
        }
    });
}

void SettingsScreen::storeSwitchThen(const QString& key, bool value, std::function<void()> then)
{
    auto storing = [store = store_, key, value] { return storeSwitchToTheEnd(store, key, value); };
    scope_.start(storing, std::move(then));
}

QCoro::Task<> SettingsScreen::showMobileAppSheet()
{
    const QUrl link(AuthEndpoints::current().websiteUrl + QStringLiteral("/app"));
    QPointer<SettingsScreen> self(this);
    QCoro::Task<std::any> sheet = showMerovinSheetAny(this, [self, link]() -> QWidget* {
        return new MobileAppSheet(link, [self, link] {
            if (self) {
                self->openUrl(link);
            }
        });
    });
    co_await std::move(sheet);
}

} // namespace merovin
