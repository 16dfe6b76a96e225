/*
 * Shows the live list of companies and starts adding, opening and deleting them. The screen
 * subscribes to the list's change signal and rebuilds its content in refresh(), which shows one of
 * four states: loading, failure, empty or the rows. Adding and deleting run as coroutines in the
 * task scope, and their outcome callbacks only show toasts. The rows themselves follow from the
 * list, so no handler here edits them. Whether the add and delete controls appear depends on
 * mayManage() of the services.
 */
#include "app/screens/companies/companies_screen.h"

#include "app/design/theme/companies_metrics.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/theme/merovin_tile_metrics.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_confirm_sheet.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_select_card.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/add_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/company_texts.h"
#include "app/l10n/texts/delete_texts.h"
#include "app/l10n/texts/failed_texts.h"
#include "app/l10n/texts/no_texts.h"
#include "app/providers/account_source.h"
#include "app/providers/companies_live_list.h"
#include "app/screens/companies/add_company_sheet.h"
#include "app/screens/companies/company_rules.h"
#include "app/utils/friendly_error.h"

#include <QHBoxLayout>

namespace merovin {

namespace {

// What one row shows.
struct CompanyRowView {
    QString name;
    QString subtitle;
    // Covers both strings, so two views are equal only when the name and the subtitle both match.
    bool operator==(const CompanyRowView&) const = default;
};

void toast(QWidget* context, const QString& message, MerovinToastTone tone)
{
    MerovinToastOptions options;
    options.tone = tone;
    showMerovinToast(context, message, options);
}

} // namespace

// Takes ownership of the list by becoming its parent. The body reads services_ and not the
// parameter, which has been moved from by then. The order matters: the subscription comes before
// initialize() so that a change reported while the list starts is not missed, and the client
// factory is set before the list could need it. The last call fills the screen without waiting for
// a first change.
CompaniesScreen::CompaniesScreen(CompaniesLiveList* companies, CompaniesScreenServices services, QWidget* parent)
    : ScreenBase(parent), services_(std::move(services)), companies_(companies)
{
    setObjectName(QStringLiteral("companies-screen"));
    companies_->setParent(this);
    subscribe(companies_, &CompaniesLiveList::changed);
    companies_->setApiFor(services_.apiFor);
    companies_->initialize(services_.account);
    refreshNow();
}

// Tests the states in a fixed order and returns at the first that fits. Emptiness comes after
// loading and failure, because a list that has not loaded yet may hold nothing and would otherwise
// be shown as an account without companies.
void CompaniesScreen::refresh()
{
    const ScreenTexts t(nullptr);
    const QString title = texts::companies(*t);
    const int width = kCompaniesMetrics.contentMaxWidth;
    // Takes the tooltip by value, since the text object it comes from ends with refresh(). The
    // right to manage is asked when the lambda runs, not when it is made.
    const auto actions = [this, tip = texts::addCompany(*t)]() -> QList<QWidget*> {
        if (!services_.mayManage()) {
            return {};
        }
        auto* add = new HeaderAddButton([this] { addCompany(); }, tip);
        add->setObjectName(QStringLiteral("companies-add"));
        return {add};
    };
    if (companies_->isLoading()) {
        QWidget* loader = row(QStringLiteral("state-loading"), true, [] {
            auto* box = new QWidget;
            auto* layout = new QHBoxLayout(box);
            layout->addStretch();
            layout->addWidget(new MerovinLoader(kCompaniesMetrics.loaderSize));
            layout->addStretch();
            box->setObjectName(QStringLiteral("companies-loading"));
            return box;
        });
        showSections(title, width, {loader}, actions);
        return;
    }
    if (const std::optional<QString> error = companies_->failure()) {
        QWidget* failed = row(QStringLiteral("state-error"), *error, [&] {
            // The builder reads the texts and the error by reference, which holds only while
            // refresh() runs. The retry handler lives on in the button, so it captures the screen
            // itself and copies the list pointer into its task.
            auto* state = new MerovinErrorState(
                texts::failedToLoadCompanies(*t, *error),
                [this] { scope_.start([list = companies_] { return list->retry(); }); }, QString(),
                QStringLiteral("companies-retry"));
            state->setObjectName(QStringLiteral("companies-error"));
            return state;
        });
        showSections(title, width, {failed}, actions);
        return;
    }
    if (companies_->companies().empty()) {
        QWidget* empty = row(QStringLiteral("state-empty"), true, [&] {
            // Stays null when the session may not manage companies, so the empty state then gets
            // no button.
            MerovinButton* add = nullptr;
            if (services_.mayManage()) {
                add = new MerovinButton(
                    texts::addCompany(*t), [this] { addCompany(); }, MerovinButton::Variant::primary,
                    MerovinButtonSize::regular, MerovinIcon::filled(QStringLiteral("add")));
                add->setObjectName(QStringLiteral("companies-empty-add"));
            }
            auto* state = new MerovinEmptyState(MerovinIcon::outlined(QStringLiteral("business")),
                                                texts::noCompaniesYet(*t), texts::companiesEmptyDescription(*t), add);
            state->setObjectName(QStringLiteral("companies-empty"));
            return state;
        });
        showSections(title, width, {empty}, actions);
        return;
    }
    QList<QWidget*> rows;
    for (const Company& company : companies_->companies()) {
        rows.append(companyRow(company));
    }
    showSections(title, width, {section(QStringLiteral("companies"), title, rows)}, actions);
}

// Keys the row by the company id, so two companies of the same name keep separate rows. The id and
// the view are copied into the builder because the reference belongs to the list, which can change
// after this call.
QWidget* CompaniesScreen::companyRow(const Company& company)
{
    CompanyRowView view;
    view.name = company.name;
    view.subtitle = companySubtitle(company).value_or(texts::clickToSetUpBusinessInfo(*ScreenTexts(nullptr)));
    const QString id = company.id;
    return row(QStringLiteral("company-") + id, view, [this, id, view] {
        const ScreenTexts t(nullptr);
        auto* trailing = new QWidget;
        auto* layout = new QHBoxLayout(trailing);
        layout->setContentsMargins({});
        layout->setSpacing(kCompaniesMetrics.trailingSpacing);
        auto* remove = new MerovinIconButton(
            MerovinIcon::outlined(QStringLiteral("delete")), texts::deleteCompany(*t),
            [this, id] {
                // Looks the company up again at the press, so the confirmation shows its present
                // name, and a press for a company that has left the list does nothing.
                if (const std::optional<Company> company = companies_->companyById(id)) {
                    confirmDelete(*company);
                }
            },
            true);
        remove->setObjectName(QStringLiteral("company-delete-") + id);
        remove->setVisible(services_.mayManage());
        layout->addWidget(remove);
        layout->addWidget(new MerovinIconView(MerovinIcon::filled(QStringLiteral("chevron_right")),
                                              kSettingsTileMetrics.chevron, palette::color(palette::kMuted)));
        MerovinSettingsTileData data;
        data.leading =
            new MerovinImageTile(std::nullopt, MerovinIcon::outlined(QStringLiteral("business")), false, false);
        data.title = view.name;
        data.titleIsValue = true;
        data.subtitle = view.subtitle;
        data.trailing = trailing;
        data.onTap = [this, id] {
            // Calling an empty std::function would throw, so without a navigator the tap does
            // nothing.
            if (services_.go) {
                services_.go(QStringLiteral("/companies/") + id);
            }
        };
        auto* tile = new MerovinSettingsTile(data);
        tile->setObjectName(QStringLiteral("company-") + id);
        return tile;
    });
}

// The flow's result has two levels. An empty outer optional means nothing was attempted, an empty
// inner one means the company was created, and a text inside is the failure. For example,
// cancelling gives no toast, while a failed request gives an error toast with its message.
void CompaniesScreen::addCompany()
{
    QPointer<CompaniesLiveList> companies = companies_;
    const auto flow = [this, companies]() -> QCoro::Task<std::optional<std::optional<QString>>> {
        QCoro::Task<std::optional<QString>> asking = askCompanyName(this);
        const std::optional<QString> name = co_await std::move(asking);
        // The list can be destroyed while the sheet is open, so it is checked after the wait and
        // not before.
        if (!name || name->isEmpty() || !companies) {
            co_return std::nullopt;
        }
        try {
            QCoro::Task<> creating = companies->createCompany(*name);
            co_await std::move(creating);
            // The typed empty optional fills the outer level and leaves the inner one empty; a
            // plain nullopt here would read as cancelled.
            co_return std::optional<QString>();
        } catch (const std::exception& error) {
            co_return std::optional<QString>(friendlyErrorMessage(error));
        }
    };
    scope_.start(flow, [this](std::optional<std::optional<QString>> outcome) {
        if (!outcome) {
            return;
        }
        const ScreenTexts t(nullptr);
        if (*outcome) {
            toast(this, texts::failedToCreateCompany(*t, **outcome), MerovinToastTone::error);
        } else {
            toast(this, texts::companyCreated(*t), MerovinToastTone::success);
        }
    });
}

// Runs the deletion inside the sheet's confirm action. That action can only return a bool, so the
// failure text travels beside it to the callback that shows the toast.
void CompaniesScreen::confirmDelete(const Company& company)
{
    const ScreenTexts t(nullptr);
    // Shared ownership lets the action and the outcome callback use the same slot although each
    // holds its own copy of the pointer; it stays empty when the deletion succeeds.
    auto failure = std::make_shared<std::optional<QString>>();
    QPointer<CompaniesLiveList> companies = companies_;
    // The id and the account are copied now, because the company reference may no longer hold when
    // the user confirms.
    const QString id = company.id;
    const QString account = company.userId;
    MerovinConfirmAction action = [companies, id, account, failure]() -> QCoro::Task<bool> {
        if (!companies) {
            co_return false;
        }
        try {
            QCoro::Task<> deleting = companies->deleteCompany(id, account);
            co_await std::move(deleting);
        } catch (const std::exception& error) {
            *failure = friendlyErrorMessage(error);
        }
        // The sheet closes either way; the outcome is told by a toast.
        co_return true;
    };
    MerovinConfirmOptions options;
    options.confirmColor = palette::color(palette::kError);
    options.confirmKey = QStringLiteral("company-delete-confirm");
    const QString label = texts::delete_(*t);
    const QString message = texts::deleteCompanyConfirmation(*t, company.name);
    const QString title = texts::deleteCompany(*t);
    // Captures its values by copy, since this method returns long before the sheet is answered.
    const auto ask = [this, label, message, action, title, options]() {
        return showConfirmSheet(this, label, MerovinIcon::outlined(QStringLiteral("delete")), message, action, title,
                                options);
    };
    scope_.start(ask, [this, failure](bool confirmed) {
        if (!confirmed) {
            return;
        }
        const ScreenTexts t(nullptr);
        if (*failure) {
            toast(this, texts::failedToDeleteCompany(*t, **failure), MerovinToastTone::error);
        } else {
            toast(this, texts::companyDeleted(*t), MerovinToastTone::success);
        }
    });
}

} // namespace merovin
