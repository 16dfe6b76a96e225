#include "app/screens/settings/settings_screen.h"

#include "app/design/widgets/merovin_toast.h"
#include "app/services/log_categories.h"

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
#include "app/main/hooks/reader_hook.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/templates_provider.h"
#include "app/providers/user_data_provider.h"
#include "app/screens/desktop/sidebar_account.h"
#include "app/screens/settings/app_version_label.h"
#include "app/screens/settings/mobile_app_sheet.h"
#include "app/screens/settings/settings_rules.h"
#include "app/screens/templates/desktop_active_template_list.h"
#include "app/services/cloud/firebase_app.h"
#include "app/services/launch_at_login/startup_service.h"
#include "app/services/templates/template_scope_store.h"
#include "app/widgets/account/account_avatar.h"
#include "app/widgets/account/account_rules.h"
#include "app/widgets/account/account_switcher_sheet.h"
#include "platform/async/detach.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/os/window_control.h"
#include "platform/prefs/preferences_store.h"

#include <QDebug>
#include <QDesktopServices>
#include <QVBoxLayout>

namespace merovin {

namespace {

constexpr int kContentWidth = 880;

std::unique_ptr<AppLocalizations> texts()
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

std::optional<auth::AuthUser> authUser()
{
    FirebaseApp& app = FirebaseApp::instance();
    return app.isInitialized() ? app.auth().currentUser() : std::nullopt;
}

} // namespace

SettingsScreen::SettingsScreen(SettingsScreenServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), layout_(new QVBoxLayout(this))
{
    ensureAccountResources();
    setObjectName(QStringLiteral("settings-screen"));
    layout_->setContentsMargins(0, 0, 0, 0);
    if (services_.switching.provider) {
        connect(services_.switching.provider, &UserDataProvider::changed, this, [this] { pendingRebuild_.request(); });
    }
    if (services_.switching.selection) {
        connect(services_.switching.selection, &GlobalTemplateProvider::changed, this,
                [this] { pendingRebuild_.request(); });
    }
    if (services_.templates) {
        connect(services_.templates, &TemplatesProvider::changed, this, [this] { pendingRebuild_.request(); });
    }
    if (services_.localization) {
        connect(services_.localization, &LocalizationProvider::changed, this, [this] { pendingRebuild_.request(); });
    }
    if (services_.readerChanges) {
        connect(services_.readerChanges, &ReaderHook::changed, this, &SettingsScreen::followReader);
    }
    rebuild();
    detach(loadSettings(), this);
    detach(installedAppVersion(), this, [this](QString) {
        packageVersion_ = BuildInfo::version();
        pendingRebuild_.request();
    });
}

SettingsScreen::~SettingsScreen()
{
    *alive_ = false;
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

QCoro::Task<> SettingsScreen::loadSettings()
{
    const auto alive = alive_;
    std::shared_ptr<Preferences> store = co_await PreferencesStore::open();
    if (!*alive) {
        co_return;
    }
    store_ = store;
    runInBackground_ = store->getBool(QStringLiteral("runInBackgroundWhenClosed")).value_or(false);
    const auto scope = store->getString(kActivityTemplateScopeKey);
    scope_ = (scope ? templateScopeFromName(*scope) : std::nullopt).value_or(TemplateScope::sameType);
    preventSleep_ = store->getBool(QStringLiteral("preventSystemSleep")).value_or(true);
    preventUsbSleep_ = store->getBool(QStringLiteral("preventUsbSleep")).value_or(false);
    pendingRebuild_.request();
    const StartupState state = co_await StartupService::state();
    if (!*alive) {
        co_return;
    }
    startupState_ = state;
    startOnStartup_ = state == StartupState::enabled;
    loaded_ = true;
    pendingRebuild_.request();
}

void SettingsScreen::rebuild()
{
    const auto t = texts();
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
    readerRow_ = nullptr;
    readerShown_.reset();

    QList<QWidget*> sections;
    for (const SettingsSectionSpec& spec : shown_) {
        MerovinSectionData data;
        data.title = settingsSectionTitle(*t, spec.id);
        for (SettingsRowId row : spec.rows) {
            if (QWidget* widget = buildRow(row, gates)) {
                if (const char* key = rowKey(row)) {
                    widget->setObjectName(QString::fromLatin1(key));
                }
                data.rows.append(widget);
            }
        }
        auto* section = new MerovinSection(data);
        section->setObjectName(QStringLiteral("settings-section-") + toString(spec.id).mid(18));
        sections.append(section);
    }
    auto* version = new AppVersionLabel();
    version->setAlignment(Qt::AlignHCenter);
    sections.append(version);
    MerovinPageData page;
    page.title = t->settings();
    page.maxWidth = kContentWidth;
    page.sections = sections;
    auto* built = new MerovinPage(page);
    if (page_) {
        layout_->removeWidget(page_);
        page_->deleteLater();
    }
    page_ = built;
    layout_->addWidget(built);
}

QWidget* SettingsScreen::buildRow(SettingsRowId row, const SettingsGates&)
{
    switch (row) {
    case SettingsRowId::account:
        return accountRow();
    case SettingsRowId::accountSwitcher: {
        AccountSwitchContext switching = services_.switching;
        return new AccountSwitcherRow(services_.switching.provider,
                                      [this, switching] { detach(showAccountSwitcherSheet(this, switching), this); });
    }
    case SettingsRowId::activeTemplate:
        return activeTemplateRow();
    case SettingsRowId::entrancesScope:
        return scopeRow();
    case SettingsRowId::messaging: {
        MerovinSettingsTileData data;
        data.icon = MerovinIcon::outlined(QStringLiteral("message"));
        data.title = texts()->messagingTitle();
        UserDataProvider* provider = services_.switching.provider;
        data.subtitle = messagingRowSubtitle(*texts(), provider ? provider->accountData() : std::nullopt);
        data.onTap = [this] { go(QStringLiteral("/settings/message-preferences")); };
        return new MerovinSettingsTile(data);
    }
    case SettingsRowId::cardReader:
        return cardReaderRow();
    case SettingsRowId::language:
        return languageRow();
    case SettingsRowId::mobileApp: {
        MerovinSettingsTileData data;
        data.icon = MerovinIcon::outlined(QStringLiteral("phone_iphone"));
        data.title = texts()->mobileApp();
        data.subtitle = texts()->mobileAppDescription();
        data.onTap = [this] { detach(showMobileAppSheet(), this); };
        auto* tile = new MerovinSettingsTile(data);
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

void SettingsScreen::go(const QString& route)
{
    if (services_.switching.navigate) {
        services_.switching.navigate(route);
    }
}

QWidget* SettingsScreen::pageRow(SettingsRowId row)
{
    const auto t = texts();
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
        auto* tile = new MerovinSettingsTile(data);
        tile->setObjectName(QStringLiteral("settings-row-") + toString(row).mid(14));
        return tile;
    }
    return nullptr;
}

QWidget* SettingsScreen::accountRow()
{
    UserDataProvider* provider = services_.switching.provider;
    const auto user = authUser();
    const AccountRowIdentity identity = settingsAccountRow(
        provider ? provider->userData() : std::nullopt,
        user ? std::optional<QString>(QString::fromStdString(user->displayName)) : std::nullopt,
        user ? std::optional<QString>(QString::fromStdString(user->email)) : std::nullopt, texts()->account());
    MerovinAccountTileData data;
    data.name = identity.name;
    data.email = identity.email;
    data.photoUrl = identity.photoUrl;
    data.initial = sidebarAccountInitial(identity.name);
    data.onTap = [this] { go(QStringLiteral("/settings/account")); };
    return new MerovinAccountTile(data);
}

QWidget* SettingsScreen::activeTemplateRow()
{
    const auto t = texts();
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
    auto* leading = new MerovinImageTile(iconUrl.isEmpty() ? std::nullopt : std::optional<QString>(iconUrl),
                                         MerovinIcon::outlined(QStringLiteral("style")));
    leading->setFixedWidth(40);
    data.leading = leading;
    data.title = title.value_or(t->chooseATemplate());
    data.subtitle = templates.empty() ? t->clickToPickActiveTemplate()
                                      : t->activeTemplatesCount(activeTemplateCount(activeIds, templates),
                                                                static_cast<int>(templates.size()));
    data.onTap = [this] { go(QStringLiteral("/settings/active-templates")); };
    return new MerovinSettingsTile(data);
}

CardReaderRowView SettingsScreen::readerRowNow() const
{
    const bool connected = services_.readerConnected && services_.readerConnected();
    const QString name = connected && services_.readerDisplayName ? services_.readerDisplayName() : QString();
    const std::optional<QString> warning =
        connected && services_.readerAppleSlotsWarning ? services_.readerAppleSlotsWarning() : std::nullopt;
    return cardReaderRowView(*texts(), connected, name, warning);
}

QWidget* SettingsScreen::cardReaderRow()
{
    const CardReaderRowView view = readerRowNow();
    MerovinSettingsTileData data;
    data.icon = MerovinIcon::filled(QStringLiteral("nfc"));
    data.title = texts()->cardReader();
    data.subtitle = view.subtitle;
    if (view.label == CardReaderRowLabel::appleSlotsWarning) {
        data.subtitleColor = cardReaderDotColor(CardReaderDotTone::warning);
    }
    data.trailing = MerovinTrailing::status(cardReaderDotColor(view.tone));
    data.onTap = [this] { go(QStringLiteral("/settings/card-reader")); };
    auto* row = new MerovinSettingsTile(data);
    readerShown_ = view;
    readerRow_ = row;
    return row;
}

// Replaces only the reader row, and only when what it shows changed.
void SettingsScreen::followReader()
{
    if (!readerRow_ || readerRowNow() == readerShown_) {
        return;
    }
    QWidget* old = readerRow_;
    QWidget* parent = old->parentWidget();
    QWidget* row = cardReaderRow();
    row->setObjectName(old->objectName());
    // The layout hands back the old row's item, which is ours to delete.
    QLayoutItem* replaced = parent && parent->layout() ? parent->layout()->replaceWidget(old, row) : nullptr;
    if (replaced) {
        delete replaced;
        old->hide();
        old->deleteLater();
    } else {
        delete row;
        readerRow_ = old;
        pendingRebuild_.request();
    }
}

QWidget* SettingsScreen::languageRow()
{
    const auto t = texts();
    MerovinSettingsTileData data;
    data.icon = MerovinIcon::outlined(QStringLiteral("language"));
    data.title = t->language();
    const AppLocale locale = services_.localization ? services_.localization->locale() : AppL10n::locale();
    const QString name = LocalizationProvider::getLanguageName(locale);
    data.subtitle = services_.localization && services_.localization->followsSystem()
                        ? t->systemLanguage() + QStringLiteral(" (") + name + QStringLiteral(")")
                        : name;
    data.onTap = [this] { go(QStringLiteral("/settings/language")); };
    auto* tile = new MerovinSettingsTile(data);
    tile->setObjectName(QStringLiteral("settings-row-language"));
    return tile;
}

QWidget* SettingsScreen::scopeRow()
{
    const auto t = texts();
    const QList<MerovinChoice<TemplateScope>> choices = {
        {TemplateScope::all, t->allTemplates(), std::nullopt, std::nullopt},
        {TemplateScope::selected, t->templateScopeSelected(), std::nullopt, std::nullopt},
        {TemplateScope::sameType, t->templateScopeSameType(), std::nullopt, std::nullopt},
    };
    auto* tile =
        new MerovinChoiceTile<TemplateScope>(MerovinIcon::outlined(QStringLiteral("layers")), t->entryLogs(), choices,
                                             scope_, [this](const TemplateScope& scope) {
                                                 scope_ = scope;
                                                 detach(saveTemplateScope(kActivityTemplateScopeKey, scope), this);
                                                 pendingRebuild_.request();
                                             });
    tile->setObjectName(QStringLiteral("settings-row-entrancesScope"));
    return tile;
}

QWidget* SettingsScreen::switchRow(SettingsRowId row)
{
    const auto t = texts();
    MerovinSwitchTileData data;
    switch (row) {
    case SettingsRowId::startOnStartup:
        data.icon = MerovinIcon::outlined(QStringLiteral("power_settings_new"));
        data.title = t->startOnSystemStartup();
        data.subtitle = t->startOnSystemStartupDescription();
        data.value = startOnStartup_;
        if (startupState_ != StartupState::disabledByPolicy) {
            data.onChanged = [this](bool value) { detach(setStartOnSystemStartup(value), this); };
        }
        break;
    case SettingsRowId::preventSystemSleep:
        data.icon = MerovinIcon::outlined(QStringLiteral("bedtime"));
        data.title = t->preventSystemSleep();
        data.subtitle = t->preventSystemSleepDescription();
        data.value = preventSleep_;
        data.onChanged = [this](bool value) { detach(setPreventSystemSleep(value), this); };
        break;
    case SettingsRowId::preventUsbSleep:
        data.icon = MerovinIcon::outlined(QStringLiteral("usb"));
        data.title = t->preventUsbSleep();
        data.subtitle = t->preventUsbSleepDescription();
        data.value = preventUsbSleep_;
        data.onChanged = [this](bool value) { detach(setPreventUsbSleep(value), this); };
        break;
    default:
        data.icon = MerovinIcon::outlined(QStringLiteral("layers"));
        data.title = t->runInBackgroundWhenClosed();
        data.subtitle = t->runInBackgroundWhenClosedDescription();
        data.value = runInBackground_;
        data.onChanged = [this](bool value) { detach(setRunInBackgroundWhenClosed(value), this); };
        break;
    }
    MerovinSettingsTile* tile = makeMerovinSwitchTile(data);
    tile->setObjectName(QStringLiteral("settings-row-") + toString(row).mid(14));
    return tile;
}

QCoro::Task<> SettingsScreen::setPreventSystemSleep(bool value)
{
    const auto alive = alive_;
    preventSleep_ = value;
    pendingRebuild_.request();
    std::shared_ptr<Preferences> store = store_;
    if (!store) {
        store = co_await PreferencesStore::open();
    }
    co_await store->setBool(QStringLiteral("preventSystemSleep"), value);
    if (!*alive) {
        co_return;
    }
    const std::function<void()>& call = value ? services_.preventSleep : services_.allowSleep;
    if (call) {
        call();
    }
}

QCoro::Task<> SettingsScreen::setPreventUsbSleep(bool value)
{
    const auto alive = alive_;
    preventUsbSleep_ = value;
    pendingRebuild_.request();
    std::shared_ptr<Preferences> store = store_;
    if (!store) {
        store = co_await PreferencesStore::open();
    }
    co_await store->setBool(QStringLiteral("preventUsbSleep"), value);
    if (!*alive) {
        co_return;
    }
    const std::function<void()>& call =
        value ? services_.disableUsbSelectiveSuspend : services_.enableUsbSelectiveSuspend;
    if (call) {
        call();
    }
}

QCoro::Task<> SettingsScreen::setRunInBackgroundWhenClosed(bool value)
{
    const auto alive = alive_;
    std::shared_ptr<Preferences> store = store_;
    if (!store) {
        store = co_await PreferencesStore::open();
    }
    co_await store->setBool(QStringLiteral("runInBackgroundWhenClosed"), value);
    if (!*alive) {
        co_return;
    }
    if (services_.window) {
        services_.window->setPreventClose(value);
    }
    runInBackground_ = value;
    pendingRebuild_.request();
}

QCoro::Task<> SettingsScreen::setStartOnSystemStartup(bool value)
{
    const auto alive = alive_;
    startOnStartup_ = value;
    pendingRebuild_.request();
    // The change is named before it is awaited (GCC 12 and co_await inside a conditional expression).
    QCoro::Task<StartupState> change = value ? StartupService::requestEnable() : StartupService::disable();
    const StartupState requested = co_await std::move(change);
    // The switch shows what the system answers, also after a failed change.
    const StartupState state = co_await StartupService::state();
    if (!*alive) {
        co_return;
    }
    startupState_ = state;
    startOnStartup_ = state == StartupState::enabled;
    pendingRebuild_.request();
    const bool refused = value && requested == StartupState::disabledByUser;
    if (!refused && startOnStartup_ != value) {
        // The change did not take: say so; the switch already shows the true state.
        MerovinToastOptions options;
        options.tone = MerovinToastTone::error;
        showMerovinToast(this, texts()->somethingWentWrong(), options);
    }
    if (refused) {
        const auto t = texts();
        MerovinMessageSheetOptions options;
        options.key = QStringLiteral("startup-disabled-in-windows");
        options.actionLabel = t->openWindowsStartupSettings();
        QCoro::Task<bool> sheet =
            showMerovinMessageSheet(this, t->startupDisabledInWindows(), t->startOnSystemStartup(), options);
        const bool openSettings = co_await std::move(sheet);
        if (openSettings) {
            openUrl(QUrl(QStringLiteral("ms-settings:startupapps")));
        }
    }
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
