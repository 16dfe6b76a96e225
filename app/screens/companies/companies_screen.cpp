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
#include "app/l10n/app_localizations.h"
#include "app/providers/account_source.h"
#include "app/providers/companies_live_list.h"
#include "app/screens/companies/add_company_sheet.h"
#include "app/screens/companies/company_rules.h"
#include "app/utils/friendly_error.h"

#include <QHBoxLayout>

namespace merovin {

namespace {

std::unique_ptr<AppLocalizations> texts()
{
    return lookupAppLocalizations(AppL10n::locale());
}

// What one row shows.
struct CompanyRowView {
    QString name;
    QString subtitle;
    bool operator==(const CompanyRowView&) const = default;
};

void toast(QWidget* context, const QString& message, MerovinToastTone tone)
{
    MerovinToastOptions options;
    options.tone = tone;
    showMerovinToast(context, message, options);
}

} // namespace

CompaniesScreen::CompaniesScreen(CompaniesScreenServices services, QWidget* parent)
    : ScreenBase(parent), services_(std::move(services)), companies_(new CompaniesLiveList(services_.db, this))
{
    setObjectName(QStringLiteral("companies-screen"));
    subscribe(companies_, &CompaniesLiveList::changed);
    companies_->setApiFor(services_.apiFor);
    companies_->initialize(services_.account);
    refreshNow();
}

void CompaniesScreen::refresh()
{
    const auto t = texts();
    const QString title = t->companies();
    const int width = kCompaniesMetrics.contentMaxWidth;
    const auto actions = [this, tip = t->addCompany()]() -> QList<QWidget*> {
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
            auto* state = new MerovinErrorState(
                t->failedToLoadCompanies(*error),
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
            MerovinButton* add = nullptr;
            if (services_.mayManage()) {
                add = new MerovinButton(
                    t->addCompany(), [this] { addCompany(); }, MerovinButton::Variant::primary,
                    MerovinButtonSize::regular, MerovinIcon::filled(QStringLiteral("add")));
                add->setObjectName(QStringLiteral("companies-empty-add"));
            }
            auto* state = new MerovinEmptyState(MerovinIcon::outlined(QStringLiteral("business")), t->noCompaniesYet(),
                                                t->companiesEmptyDescription(), add);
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

QWidget* CompaniesScreen::companyRow(const Company& company)
{
    CompanyRowView view;
    view.name = company.name;
    view.subtitle = companySubtitle(company).value_or(texts()->clickToSetUpBusinessInfo());
    const QString id = company.id;
    return row(QStringLiteral("company-") + id, view, [this, id, view] {
        const auto t = texts();
        auto* trailing = new QWidget;
        auto* layout = new QHBoxLayout(trailing);
        layout->setContentsMargins({});
        layout->setSpacing(kCompaniesMetrics.trailingSpacing);
        auto* remove = new MerovinIconButton(
            MerovinIcon::outlined(QStringLiteral("delete")), t->deleteCompany(),
            [this, id] {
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
        data.subtitle = view.subtitle;
        data.trailing = trailing;
        data.onTap = [this, id] {
            if (services_.go) {
                services_.go(QStringLiteral("/companies/") + id);
            }
        };
        auto* tile = new MerovinSettingsTile(data);
        tile->setObjectName(QStringLiteral("company-") + id);
        return tile;
    });
}

void CompaniesScreen::addCompany()
{
    QPointer<CompaniesLiveList> companies = companies_;
    const auto flow = [this, companies]() -> QCoro::Task<std::optional<std::optional<QString>>> {
        QCoro::Task<std::optional<QString>> asking = askCompanyName(this);
        const std::optional<QString> name = co_await std::move(asking);
        if (!name || name->isEmpty() || !companies) {
            co_return std::nullopt;
        }
        try {
            QCoro::Task<> creating = companies->createCompany(*name);
            co_await std::move(creating);
            co_return std::optional<QString>();
        } catch (const std::exception& error) {
            rethrowIfCancelled();
            co_return std::optional<QString>(friendlyErrorMessage(error));
        }
    };
    scope_.start(flow, [this](std::optional<std::optional<QString>> outcome) {
        if (!outcome) {
            return;
        }
        const auto t = texts();
        if (*outcome) {
            toast(this, t->failedToCreateCompany(**outcome), MerovinToastTone::error);
        } else {
            toast(this, t->companyCreated(), MerovinToastTone::success);
        }
    });
}

void CompaniesScreen::confirmDelete(const Company& company)
{
    const auto t = texts();
    auto failure = std::make_shared<std::optional<QString>>();
    QPointer<CompaniesLiveList> companies = companies_;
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
            rethrowIfCancelled();
            *failure = friendlyErrorMessage(error);
        }
        // The sheet closes either way; the outcome is told by a toast.
        co_return true;
    };
    MerovinConfirmOptions options;
    options.confirmColor = QColor::fromRgb(kCompaniesMetrics.destructiveRgb);
    options.confirmKey = QStringLiteral("company-delete-confirm");
    const QString label = t->delete_();
    const QString message = t->deleteCompanyConfirmation(company.name);
    const QString title = t->deleteCompany();
    const auto ask = [this, label, message, action, title, options]() {
        return showConfirmSheet(this, label, MerovinIcon::outlined(QStringLiteral("delete")), message, action, title,
                                options);
    };
    scope_.start(ask, [this, failure](bool confirmed) {
        if (!confirmed) {
            return;
        }
        const auto t = texts();
        if (*failure) {
            toast(this, t->failedToDeleteCompany(**failure), MerovinToastTone::error);
        } else {
            toast(this, t->companyDeleted(), MerovinToastTone::success);
        }
    });
}

} // namespace merovin
