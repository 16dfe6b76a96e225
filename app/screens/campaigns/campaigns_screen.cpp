/*
 * Lists the campaigns of the selected template and opens the wizard and the detail sheet. follow()
 * runs when the selection or the sign-in state changes: it passes the template id to the
 * CampaignsHolder and asks for a redraw. On a redraw body() picks the one state to show, from "no
 * template" to the table, and updateActions() adjusts the header buttons. Both sheets run as
 * coroutines in scope_ and lead to reload() when something was created or changed. listable()
 * guards reloading and opening either sheet.
 */
#include "app/screens/campaigns/campaigns_screen.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_table.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/campaign_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/create_texts.h"
#include "app/l10n/texts/error_texts.h"
#include "app/l10n/texts/no_texts.h"
#include "app/l10n/texts/select_texts.h"
#include "app/models/campaign_wizard_rules.h"
#include "app/models/template_record.h"
#include "app/navigation/hooks/sign_in_state.h"
#include "app/providers/campaigns_holder.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/templates_provider.h"
#include "app/screens/campaigns/campaign_components.h"
#include "app/screens/campaigns/campaign_detail_dialog.h"
#include "app/screens/campaigns/campaign_metrics.h"
#include "app/screens/campaigns/campaign_resources.h"
#include "app/screens/campaigns/wizard/campaign_wizard_dialog.h"
#include "app/utils/campaign_summaries.h"
#include "platform/async/scope_link.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

namespace merovin {

namespace {

// Returns a reference into `object` or to `fallback`, never a copy, so both have to outlive the
// use of the result.
const Json& memberOr(const Json& object, const char* key, const Json& fallback)
{
    if (!object.is_object()) {
        return fallback;
    }
    const auto found = object.find(key);
    return found == object.end() ? fallback : *found;
}

qint64 statOf(const Json& campaign, const char* key)
{
    // A named object and not a temporary, because `stats` may refer to it in the lines below.
    static const Json empty = Json::object();
    const Json& stats = memberOr(campaign, "stats", empty);
    const std::optional<double> value = stats.is_object() ? jsonNumber(stats, key) : std::nullopt;
    // Stats that are no object and a missing number both count as 0; a fraction is cut, so 7.8
    // gives 7.
    return value ? static_cast<qint64>(std::trunc(*value)) : 0;
}

// What a row shows, compared to keep a row's widget.
QStringList rowView(const CampaignItem& item, const AppLocalizations& t)
{
    static const Json empty = Json::object();
    const Json& trigger = memberOr(item.data, "trigger", empty);
    const Json& audience = memberOr(item.data, "audience", empty);
    // Held as a copy, because the fallback array is a temporary that ends with this statement.
    const Json clauses = audience.is_object() ? memberOr(audience, "clauses", Json::array()) : Json::array();
    const QString name = QString::fromStdString(jsonString(item.data, "name").value_or(""));
    // table() reads these by position: 0 id, 1 name, 2 trigger, 3 audience, 4 status, 5 delivery.
    // A change of the order has to be made there too. The id is included so that a row for another
    // campaign with the same texts still compares as different.
    return {item.id,
            name.isEmpty() ? QStringLiteral("—") : name,
            triggerSummaryFromMap(trigger.is_object() ? trigger : empty, t),
            audienceSummaryFromClauses(clauses, t),
            campaignStatusOf(item.data),
            texts::campaignDetailDeliveryStats(t, statOf(item.data, "sent"), statOf(item.data, "failed"))};
}

QWidget* nameCell(const QString& name, const QString& summary)
{
    const CampaignMetrics& m = kCampaignMetrics;
    auto* cell = new QWidget();
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(QMargins());
    column->setSpacing(m.textGap);
    column->addWidget(
        new MerovinText(name, merovinFont(MerovinFontRole::bodyStrong), QColor::fromRgba(palette::kWhite)));
    column->addWidget(
        new MerovinText(summary, merovinFont(MerovinFontRole::caption), QColor::fromRgba(palette::kSecondary)));
    return cell;
}

// The stretches above and below hold the child in the vertical middle. The key names the holder,
// not the child.
QWidget* centred(QWidget* child, const QString& key)
{
    auto* holder = new QWidget();
    holder->setObjectName(key);
    auto* column = new QVBoxLayout(holder);
    column->addStretch();
    column->addWidget(child, 0, Qt::AlignCenter);
    column->addStretch();
    return holder;
}

} // namespace

CampaignsScreen::CampaignsScreen(CampaignsScreenServices services, QWidget* parent)
    : ScreenBase(parent), services_(std::move(services))
{
    ensureCampaignResources();
    setObjectName(QStringLiteral("campaigns-screen"));
    // The selection and the user may be absent; follow() then works with no template id or with no
    // sign-in to wait for.
    if (services_.selection) {
        connect(services_.selection, &GlobalTemplateProvider::changed, this, &CampaignsScreen::follow);
    }
    if (services_.user) {
        connect(services_.user, &SignInState::changed, this, &CampaignsScreen::follow);
    }
    subscribe(services_.campaigns.get(), &CampaignsHolder::changed);
    // Gives the holder its template and sets missingCredentials_ before the first drawing, since
    // body() reads both.
    follow();
    refreshNow();
}

CampaignsScreen::~CampaignsScreen() = default;

// A missing holder and a holder without a value both give the same empty list, so callers can loop
// over the result without a check.
const std::vector<CampaignItem>& CampaignsScreen::campaigns() const
{
    static const std::vector<CampaignItem> none;
    const CampaignsHolder* holder = services_.campaigns.get();
    return holder != nullptr && holder->value() ? *holder->value() : none;
}

bool CampaignsScreen::loading() const
{
    // listable() is false without a holder, which is why the call after it needs no null check.
    return listable() && services_.campaigns->isLoading();
}

// True also means that the holder exists and has a template id. openWizard() relies on this when
// it dereferences both.
bool CampaignsScreen::listable() const
{
    const CampaignsHolder* holder = services_.campaigns.get();
    return holder != nullptr && holder->templateId() && holder->hasCredentials();
}

void CampaignsScreen::follow()
{
    const std::optional<QString> templateId =
        services_.selection ? services_.selection->selectedTemplateId() : std::nullopt;
    if (services_.campaigns != nullptr) {
        // Without a selection this passes nullopt, so the holder also learns that no template is
        // chosen any more.
        services_.campaigns->follow(templateId);
    }
    // Credentials count as missing only when the user is not still loading. During sign-in this is
    // false and body() shows the loader; once loading has ended without credentials it turns true
    // and the error appears.
    missingCredentials_ = !(services_.campaigns && services_.campaigns->hasCredentials()) &&
                          !(services_.user && services_.user->isLoading());
    requestRefresh();
}

void CampaignsScreen::reload()
{
    if (listable()) {
        services_.campaigns->reload();
    }
}

void CampaignsScreen::refresh()
{
    const ScreenTexts t(nullptr);
    QWidget* shown = body();
    showSections(texts::campaigns(*t), std::nullopt, {shown}, [this, &t] {
        actions_ = new QWidget();
        auto* row = new QHBoxLayout(actions_);
        row->setContentsMargins(QMargins());
        refreshButton_ = new MerovinIconButton(MerovinIcon::rounded(QStringLiteral("refresh")), texts::refresh(*t),
                                               [this] { reload(); });
        refreshButton_->setObjectName(QStringLiteral("campaigns-refresh"));
        newButton_ = new HeaderAddButton([this] { openWizard(); }, texts::campaignsNew(*t));
        newButton_->setObjectName(QStringLiteral("campaigns-new"));
        row->addWidget(refreshButton_);
        row->addWidget(newButton_);
        return QList<QWidget*>{actions_};
    });
    // Follows showSections(), because the lambda above is what fills actions_ and the two button
    // members.
    updateActions();
}

void CampaignsScreen::updateActions()
{
    // There is nothing to adjust until the header has been built.
    if (!actions_) {
        return;
    }
    const ScreenTexts t(nullptr);
    actions_->setVisible(listable());
    if (refreshButton_) {
        // During a load the button has an empty handler, so it cannot start a second one.
        refreshButton_->setOnPressed(loading() ? std::function<void()>() : std::function<void()>([this] { reload(); }));
    }
    if (newButton_) {
        const bool mayCreate =
            services_.user && services_.user->hasMembershipPermission(QStringLiteral("campaigns.create"));
        newButton_->setEnabled(mayCreate);
        // Without the permission, the tooltip gives the reason why the button is disabled.
        newButton_->setToolTip(mayCreate ? texts::campaignsNew(*t) : texts::campaignPermissionMissing(*t));
    }
}

// Picks the first state that applies, so the order of the tests matters: each branch counts on the
// earlier ones not having matched. After the first test the holder is known to exist, and the
// later ones use it unchecked. Each state has its own key and compares only what it shows.
QWidget* CampaignsScreen::body()
{
    const ScreenTexts t(nullptr);
    const CampaignsHolder* holder = services_.campaigns.get();
    if (holder == nullptr || !holder->templateId()) {
        return row(QStringLiteral("campaigns-no-template"), texts::selectTemplateToViewCampaigns(*t), [&t] {
            auto* empty = new MerovinEmptyState(MerovinIcon::outlined(QStringLiteral("campaign")),
                                                texts::selectTemplateToViewCampaigns(*t));
            return centred(empty, QStringLiteral("campaigns-no-template"));
        });
    }
    // missingCredentials_ dates from the last follow(), so the holder is asked again; credentials
    // that have arrived since then rule the error out.
    if (!holder->hasCredentials() && missingCredentials_) {
        return row(QStringLiteral("campaigns-no-credentials"), texts::campaignMissingApiKeyDetail(*t), [&t] {
            auto* error = new MerovinErrorState(texts::campaignMissingApiKeyDetail(*t));
            return centred(error, QStringLiteral("campaigns-no-credentials"));
        });
    }
    // Covers the wait for credentials and a load with nothing to show yet. A reload with 12
    // campaigns in the list does not match, so the table can stay in view meanwhile.
    if (!holder->hasCredentials() || (holder->isLoading() && campaigns().empty())) {
        return row(QStringLiteral("campaigns-loading"), true, [] {
            return centred(new MerovinLoader(kCampaignMetrics.loaderSize), QStringLiteral("campaigns-loading"));
        });
    }
    // Tested before the empty list, as a failed load without campaigns would otherwise read as "no
    // campaigns yet".
    if (holder->state() == OneShotHolder::State::failed) {
        // The failure detail is part of the compared value, so a second failure with another cause
        // changes the view as well.
        const QStringList view{texts::errorLoadingCampaigns(*t), holder->failureDetail().value_or(QString())};
        return row(QStringLiteral("campaigns-error"), view, [this, &view] {
            auto* error = new MerovinErrorState(
                view[0], [this] { reload(); }, view[1]);
            // The error state makes its retry button itself, so the button is found by type in
            // order to name it.
            if (auto* retry = error->findChild<MerovinButton*>()) {
                retry->setObjectName(QStringLiteral("campaigns-retry"));
            }
            return centred(error, QStringLiteral("campaigns-error"));
        });
    }
    if (campaigns().empty()) {
        const bool mayCreate =
            services_.user && services_.user->hasMembershipPermission(QStringLiteral("campaigns.create"));
        // The permission is the compared value: gaining or losing it adds or removes the create
        // button.
        return row(QStringLiteral("campaigns-empty"), mayCreate, [this, &t, mayCreate] {
            MerovinButton* create = nullptr;
            if (mayCreate) {
                create = new MerovinButton(texts::createFirstCampaign(*t), [this] { openWizard(); });
                create->setObjectName(QStringLiteral("campaigns-empty-create"));
            }
            auto* empty = new MerovinEmptyState(MerovinIcon::outlined(QStringLiteral("campaign")),
                                                texts::noCampaignsYet(*t), texts::campaignsEmptyBody(*t), create);
            return centred(empty, QStringLiteral("campaigns-empty"));
        });
    }
    return table();
}

QWidget* CampaignsScreen::table()
{
    const ScreenTexts t(nullptr);
    QList<QStringList> view;
    // The texts are worked out before any widget is made and serve as the compared value, so a
    // reload that brings the same texts can keep the table.
    for (const CampaignItem& item : campaigns()) {
        view.append(rowView(item, *t));
    }
    return row(QStringLiteral("campaigns-table"), view, [this, &t, &view] {
        const CampaignMetrics& m = kCampaignMetrics;
        MerovinTableOptions options;
        options.columns = {{texts::campaignColumnName(*t), 5, std::nullopt, Qt::AlignLeading},
                           {texts::campaignDetailAudience(*t), 3, std::nullopt, Qt::AlignLeading},
                           {texts::status(*t), 1, m.statusColumnWidth, Qt::AlignLeading},
                           {texts::campaignDetailDelivery(*t), 2, std::nullopt, Qt::AlignLeading}};
        QList<MerovinTableRow> rows;
        // The cells are built from the compared strings alone, so nothing can show in the table
        // that the comparison does not cover.
        for (const QStringList& shown : view) {
            const QString id = shown[0];
            auto* pill = new CampaignStatusPill(shown[4]);
            auto* status = new QWidget();
            auto* statusRow = new QHBoxLayout(status);
            statusRow->setContentsMargins(QMargins());
            // The alignment keeps the pill at its own width at the leading edge, where it would
            // otherwise be stretched over the cell.
            statusRow->addWidget(pill, 0, Qt::AlignLeading | Qt::AlignVCenter);
            auto* audience =
                new MerovinText(shown[3], merovinFont(MerovinFontRole::label), QColor::fromRgba(palette::kLight), 2);
            // The tap carries the id, not an index or the item; openCampaign() looks it up in the
            // list of that moment.
            rows.append(MerovinTableRow{QStringLiteral("campaign-row-") + id,
                                        {nameCell(shown[1], shown[2]), audience, status,
                                         MerovinTable::textCell(shown[5], std::nullopt, false, true)},
                                        [this, id] { openCampaign(id); },
                                        shown[1]});
        }
        options.rows = rows;
        options.minWidth = m.tableMinWidth;
        options.tappableRows = true;
        auto* holder = new QWidget();
        holder->setObjectName(QStringLiteral("campaigns-table"));
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(QMargins(m.tableMargin, m.tableMargin, m.tableMargin, m.tableMargin));
        column->addWidget(new MerovinTable(options));
        // Takes up the spare height, so that a short table stays at the top.
        column->addStretch();
        return holder;
    });
}

void CampaignsScreen::openWizard()
{
    if (openingWizard_ || !listable()) {
        return;
    }
    // Set before the coroutine starts, so that a second press returns above until runWizard() has
    // ended. The template id goes along by value: the wizard stays with this template even if the
    // selection changes while it is open.
    openingWizard_ = true;
    scope_.start([this, templateId = *services_.campaigns->templateId()] { return runWizard(templateId); });
}

QCoro::Task<> CampaignsScreen::runWizard(QString templateId)
{
    // Clears the flag when the coroutine's locals are destroyed, so it happens on a normal end and
    // on an exception alike. Without it, one failure would keep the wizard from opening again.
    struct Opening {
        bool& flag;
        ~Opening() { flag = false; }
    } opening{openingWizard_};
    const TemplateRecord* record =
        services_.templates ? templateWithId(services_.templates->templates(), templateId) : nullptr;
    // Declared outside the test below, because `record` may point into it until the facts have
    // been read.
    std::optional<TemplateRecord> selected =
        services_.selection ? services_.selection->selectedTemplateData() : std::nullopt;
    // The data held by the selection steps in when the template list is absent or does not contain
    // the id.
    if (record == nullptr && selected) {
        record = &*selected;
    }
    // Both stay empty when no record is found, and the wizard is opened all the same.
    std::optional<int> stampCount;
    std::optional<QString> type;
    if (record != nullptr) {
        const firestore::Map pass = templatePassDesign(*record);
        // Only these two fields are passed on, and each only when its type fits, so a field of the
        // wrong type looks the same as an absent one. A whole count is stored as a double: 10
        // becomes 10.0.
        Json facts = Json::object();
        if (const firestore::Value* use = pass.find("useStampCollection"); use && use->isBoolean()) {
            facts["useStampCollection"] = use->asBool();
        }
        if (const firestore::Value* count = pass.find("stampCount"); count && count->isNumber()) {
            facts["stampCount"] = count->isInteger() ? static_cast<double>(count->asInteger()) : count->asDouble();
        }
        stampCount = templateStampCountOf(&facts);
        type = templateTypeOf(*record);
    }
    AudienceCounter counter;
    // Without the service the counter stays an empty function.
    if (services_.countAudience) {
        const QString account = services_.user ? services_.user->effectiveAccountId().value_or(QString()) : QString();
        auto count = services_.countAudience;
        // The closure holds copies of the service function, the account and the template id, so it
        // does not reach back into this screen.
        counter = [count, account, templateId](AudienceClauses clauses) { return count(account, clauses, templateId); };
    }
    QCoro::Task<bool> wizard =
        showCampaignWizard(this, services_.campaigns.get(), counter, templateId, stampCount, type);
    const bool created = co_await std::move(wizard);
    // A wizard left without creating anything gives neither toast nor reload.
    if (created) {
        MerovinToastOptions toast;
        toast.tone = MerovinToastTone::success;
        showMerovinToast(this, texts::campaignCreated(*ScreenTexts(nullptr)), toast);
        reload();
    }
}

void CampaignsScreen::openCampaign(const QString& id)
{
    if (!listable()) {
        return;
    }
    // An id that is no longer in the list opens nothing.
    for (const CampaignItem& item : campaigns()) {
        if (item.id == id) {
            // The item is copied into the coroutine, because a reload can replace the list while
            // the sheet is open.
            scope_.start([this, item] { return runDetail(item); });
            return;
        }
    }
}

QCoro::Task<> CampaignsScreen::runDetail(CampaignItem item)
{
    // The permissions are read once, when the sheet opens, and hold for as long as it is shown.
    // Without a user both are false, and the sheet can only be read.
    const bool mayEdit = services_.user && services_.user->hasMembershipPermission(QStringLiteral("campaigns.edit"));
    const bool mayDelete =
        services_.user && services_.user->hasMembershipPermission(QStringLiteral("campaigns.delete"));
    QCoro::Task<bool> detail = showCampaignDetail(this, services_.campaigns.get(), item, mayEdit, mayDelete);
    const bool changed = co_await std::move(detail);
    // A sheet that only showed the campaign causes no new request.
    if (changed) {
        reload();
    }
}

} // namespace merovin
