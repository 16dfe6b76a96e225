// The integrations tab of CompanyDetailScreen: the payment account per mode and the fiscal certificate.
#include "app/design/theme/companies_metrics.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_choice_controls.h"
#include "app/design/widgets/merovin_confirm_sheet.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/design/widgets/merovin_spinner.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/l10n/locale_resolution.h"
#include "app/log/log_categories.h"
#include "app/providers/account_source.h"
#include "app/providers/company_document.h"
#include "app/screens/companies/company_detail_screen.h"
#include "app/utils/date_formatter.h"
#include "app/utils/exception_text.h"
#include "app/utils/friendly_error.h"
#include "platform/errors/error.h"
#include "platform/os/picked_file_reader.h"
#include "platform/os/url_launcher.h"

#include <QDateTime>
#include <QDebug>
#include <QHBoxLayout>
#include <QLocale>

namespace merovin {

namespace {

std::unique_ptr<AppLocalizations> texts()
{
    return lookupAppLocalizations(AppL10n::locale());
}

QString otherMode(const QString& mode)
{
    return mode == kStripeLiveMode ? kStripeTestMode : kStripeLiveMode;
}

const firestore::Map* modeEntry(const std::optional<Company>& company, const QString& mode)
{
    if (!company || !company->stripeConnect) {
        return nullptr;
    }
    const firestore::Value* entry = company->stripeConnect->find(mode.toStdString());
    return entry && entry->isMap() ? &entry->asMap() : nullptr;
}

bool flagOf(const firestore::Map* map, const char* key)
{
    const firestore::Value* value = map ? map->find(key) : nullptr;
    return value && value->isBoolean() && value->asBool();
}

// The short numeric date of the interface language, with the whole year ("7/30/2026").
QString shortDate(qint64 ms)
{
    return DateFormatter::formatSkeleton(ms, "yMd", intlLocaleName(AppL10n::locale().name()));
}

QString statusText(const CertificateStatusLine& line, const AppLocalizations& t)
{
    switch (line.status) {
    case CertificateStatus::noCertificate:
        return t.noCertificateUploaded();
    case CertificateStatus::notYetValid:
        return t.certificateNotYetValid();
    case CertificateStatus::expired:
        return t.certificateExpired();
    case CertificateStatus::valid:
        return t.certificateValid();
    case CertificateStatus::expiresSoon:
        return t.certificateExpiresInDays(static_cast<int>(line.days));
    case CertificateStatus::invalidData:
        break;
    }
    return t.invalidCertificateData();
}

// What the payment section shows of the active mode.
struct PaymentView {
    QString mode;
    bool connected = false;
    QString accountId;
    bool charges = false;
    bool payouts = false;
    bool awaited = false;
    bool stillWaiting = false;
    bool connecting = false;
    bool disconnecting = false;
    bool operator==(const PaymentView&) const = default;
};

} // namespace

QString CompanyDetailScreen::modeLabel(const QString& mode) const
{
    const auto t = texts();
    return mode == kStripeLiveMode ? t->stripeLiveMode() : t->stripeTestMode();
}

void CompanyDetailScreen::takeDocument()
{
    const std::optional<Company>& company = document_->company();
    if (!company) {
        return;
    }
    const firestore::Map* connect = company->stripeConnect ? &*company->stripeConnect : nullptr;
    if (connect) {
        activeMode_ = flagOf(connect, "livemode") ? kStripeLiveMode : kStripeTestMode;
    }
    // A mode connected since the last read ends an earlier failure, however the connection was made.
    QSet<QString> connected;
    for (const QString& mode : {kStripeTestMode, kStripeLiveMode}) {
        if (connectedAccountOf(connect, mode)) {
            connected.insert(mode);
        }
    }
    if (!(connected - connectedModes_).isEmpty()) {
        errorMessage_.reset();
    }
    connectedModes_ = connected;
    if (awaitedMode_) {
        const QString mode = *awaitedMode_;
        const std::optional<QString> account = connectedAccountOf(connect, mode);
        const std::optional<QString> refusal = connectErrorOf(connect, mode);
        if (account || (refusal && !refusal->isEmpty())) {
            if (account) {
                successMessage_ = texts()->stripeModeConnectedSuccess(modeLabel(mode));
                errorMessage_.reset();
            } else {
                errorMessage_ = texts()->stripeAuthorizationFailed(*refusal);
                successMessage_.reset();
            }
            awaitedMode_.reset();
            stillWaiting_ = false;
            waitTimer_.cancel();
        }
    }
    std::optional<UserCertificateData> certificate;
    if (company->fiscalization && !company->fiscalization->empty()) {
        try {
            certificate = UserCertificateData::fromMap(*company->fiscalization);
        } catch (const CertificateFormatError& error) {
            qCDebug(lcCompanies) << "unreadable certificate summary" << error.what();
        }
    }
    certificate_ = certificate;
    if (certificate_ && uploading_) {
        certificateSuccess_ = texts()->certificateUploadedSuccessfully();
        certificateError_.reset();
        uploading_ = false;
        password_->clear();
    }
}

QList<QWidget*> CompanyDetailScreen::integrationRows()
{
    const auto t = texts();
    QList<QWidget*> sections{section(QStringLiteral("payment"), t->payment(), paymentRows()),
                             section(QStringLiteral("tax"), t->tax(), taxRows(), std::nullopt, [this] {
                                 auto* help = MerovinButton::text(
                                     texts()->fiscalizationHelp(), [this] { openHelp(); }, MerovinButtonSize::small,
                                     MerovinIcon::outlined(QStringLiteral("help")));
                                 help->setObjectName(QStringLiteral("company-fiscalization-help"));
                                 return help;
                             })};
    if (services_.mayManage()) {
        sections.append(section(QStringLiteral("upload"),
                                certificate_ ? t->updateCertificate() : t->uploadCertificate(), uploadRows()));
    }
    return sections;
}

QList<QWidget*> CompanyDetailScreen::paymentRows()
{
    const auto t = texts();
    const std::optional<Company>& company = document_->company();
    const firestore::Map* entry = modeEntry(company, activeMode_);
    PaymentView view;
    view.mode = activeMode_;
    view.accountId =
        connectedAccountOf(company && company->stripeConnect ? &*company->stripeConnect : nullptr, activeMode_)
            .value_or(QString());
    view.connected = !view.accountId.isEmpty();
    view.charges = flagOf(entry, "chargesEnabled");
    view.payouts = flagOf(entry, "payoutsEnabled");
    view.awaited = awaitedMode_ == activeMode_;
    view.stillWaiting = stillWaiting_;
    view.connecting = connecting_;
    view.disconnecting = disconnecting_;

    QList<QWidget*> rows;
    rows.append(row(QStringLiteral("stripe-heading"), true, [] {
        const auto tt = texts();
        MerovinInfoRowData data;
        data.label = QStringLiteral("Stripe Connect");
        data.subtitle = tt->stripeConnectDescription();
        return new MerovinInfoRow(data);
    }));
    // Switching the mode writes it on the company.
    if (services_.mayManage()) {
        rows.append(row(QStringLiteral("stripe-mode"), activeMode_, [this] {
            const auto tt = texts();
            auto* segments = new MerovinSegmented<QString>(
                {{kStripeTestMode, tt->stripeTestMode(), {}}, {kStripeLiveMode, tt->stripeLiveMode(), {}}}, activeMode_,
                [this](const QString& mode) { switchMode(mode); });
            segments->setObjectName(QStringLiteral("company-stripe-mode"));
            MerovinSettingsTileData data;
            data.title = tt->stripeMode();
            data.trailing = segments;
            data.buttonSemantics = false;
            return new MerovinSettingsTile(data);
        }));
    }
    if (successMessage_) {
        rows.append(row(QStringLiteral("stripe-success"), *successMessage_, [this] {
            auto* notice = new MerovinNotice(MerovinNoticeTone::success, *successMessage_);
            notice->setObjectName(QStringLiteral("company-stripe-success"));
            return notice;
        }));
    }
    if (errorMessage_) {
        rows.append(row(QStringLiteral("stripe-error"), *errorMessage_, [this] {
            auto* notice = new MerovinNotice(MerovinNoticeTone::error, *errorMessage_);
            notice->setObjectName(QStringLiteral("company-stripe-error"));
            return notice;
        }));
    }
    if (view.awaited) {
        const QStringList waitView{activeMode_, stillWaiting_ ? QStringLiteral("still") : QStringLiteral("waiting")};
        rows.append(row(QStringLiteral("stripe-waiting"), waitView, [this] {
            const auto tt = texts();
            const QString label = modeLabel(activeMode_);
            auto* actions = new QWidget;
            auto* layout = new QHBoxLayout(actions);
            layout->setContentsMargins({});
            layout->setSpacing(kCompaniesMetrics.trailingSpacing);
            auto* reopen = MerovinButton::secondary(
                tt->reopenBrowser(), [this] { reopenBrowser(); }, MerovinButtonSize::small,
                MerovinIcon::outlined(QStringLiteral("open_in_new")));
            reopen->setObjectName(QStringLiteral("company-stripe-reopen"));
            auto* cancel = MerovinButton::text(
                tt->cancel(), [this] { cancelWaiting(); }, MerovinButtonSize::small);
            cancel->setObjectName(QStringLiteral("company-stripe-cancel-wait"));
            layout->addWidget(reopen);
            layout->addWidget(cancel);
            layout->addStretch();
            auto* notice = new MerovinNotice(
                MerovinNoticeTone::info,
                stillWaiting_ ? tt->stripeStillWaitingBody(label) : tt->stripeAwaitingBody(label),
                stillWaiting_ ? tt->stripeStillWaitingTitle() : tt->stripeAwaitingTitle(), actions, nullptr, true);
            notice->setObjectName(QStringLiteral("company-stripe-waiting"));
            return notice;
        }));
        return rows;
    }
    if (!view.connected) {
        if (!services_.mayManage()) {
            return rows;
        }
        rows.append(row(QStringLiteral("stripe-connect"), view.connecting, [this] {
            const auto tt = texts();
            auto* button = MerovinButton::secondary(
                connecting_ ? tt->connecting() : tt->connectWithStripe(), [this] { connectMode(activeMode_); },
                MerovinButtonSize::regular, MerovinIcon::outlined(QStringLiteral("link")), connecting_);
            button->setObjectName(QStringLiteral("company-stripe-connect"));
            return button;
        }));
        return rows;
    }
    rows.append(row(QStringLiteral("stripe-connected"), view, [this, view] {
        const auto tt = texts();
        auto* box = new QWidget;
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins({});
        layout->setSpacing(0);
        MerovinSettingsTileData connected;
        connected.icon = MerovinIcon::outlined(QStringLiteral("credit_card"));
        connected.title = tt->stripeConnected();
        connected.trailing = MerovinTrailing::status(QColor::fromRgb(kCompaniesMetrics.connectedRgb), false);
        connected.buttonSemantics = false;
        layout->addWidget(new MerovinSettingsTile(connected));
        MerovinInfoRowData account;
        account.label = tt->stripeAccountId();
        account.value = view.accountId;
        account.mono = true;
        account.selectable = true;
        auto* accountRow = new MerovinInfoRow(account);
        accountRow->setObjectName(QStringLiteral("company-stripe-account"));
        layout->addWidget(accountRow);
        for (const auto& [label, on] :
             {std::pair{tt->stripeCharges(), view.charges}, std::pair{tt->stripePayouts(), view.payouts}}) {
            MerovinInfoRowData flag;
            flag.label = label;
            flag.value = on ? tt->enabled() : tt->disabledStatus();
            layout->addWidget(new MerovinInfoRow(flag));
        }
        MerovinSettingsTileData dashboard;
        dashboard.icon = MerovinIcon::outlined(QStringLiteral("open_in_new"));
        dashboard.title = tt->stripeDashboard();
        dashboard.onTap = [this] { openDashboard(); };
        auto* dashboardTile = new MerovinSettingsTile(dashboard);
        dashboardTile->setObjectName(QStringLiteral("company-stripe-dashboard"));
        layout->addWidget(dashboardTile);
        MerovinSettingsTileData unlink;
        unlink.icon = MerovinIcon::outlined(QStringLiteral("link_off"));
        unlink.title = tt->disconnect();
        unlink.destructive = true;
        if (view.disconnecting) {
            unlink.trailing = new MerovinSpinner(kCompaniesMetrics.disconnectSpinner,
                                                 QColor::fromRgb(kCompaniesMetrics.destructiveRgb));
        } else {
            unlink.onTap = [this] { confirmDisconnect(); };
        }
        auto* unlinkTile = new MerovinSettingsTile(unlink);
        unlinkTile->setObjectName(QStringLiteral("company-stripe-disconnect"));
        unlinkTile->setVisible(services_.mayManage());
        layout->addWidget(unlinkTile);
        return box;
    }));
    return rows;
}

void CompanyDetailScreen::connectMode(const QString& mode)
{
    if (connecting_ || !services_.account || !services_.account->signedInUserId()) {
        return;
    }
    const std::optional<Company>& company = document_->company();
    const QString other = otherMode(mode);
    const bool otherConnected =
        connectedAccountOf(company && company->stripeConnect ? &*company->stripeConnect : nullptr, other).has_value();
    QPointer<CompanyDocument> document = document_;
    std::shared_ptr<UrlLauncher> browser = services_.browser;
    const auto t = texts();
    const QString title = t->connectStripeMode(modeLabel(mode));
    const QString message = t->connectStripeOtherModeMessage(modeLabel(other), modeLabel(mode));
    const QString label = t->continueWithStripeMode(modeLabel(mode));
    // The outcome: none when declined, else the failure text (empty on success).
    const auto flow = [this, otherConnected, title, message, label, document, mode,
                       browser]() -> QCoro::Task<std::optional<QString>> {
        if (otherConnected) {
            MerovinConfirmAction yes = []() -> QCoro::Task<bool> { co_return true; };
            QCoro::Task<bool> asking =
                showConfirmSheet(this, label, MerovinIcon::outlined(QStringLiteral("link")), message, yes, title);
            const bool confirmed = co_await std::move(asking);
            if (!confirmed) {
                co_return std::nullopt;
            }
        }
        connecting_ = true;
        errorMessage_.reset();
        successMessage_.reset();
        requestRefresh();
        try {
            QCoro::Task<QUrl> asking = document->connectUrl(mode);
            const QUrl address = co_await std::move(asking);
            if (!browser || !browser->open(address)) {
                throw Error({"stripe", "launch-failed"}, "Could not launch Stripe Connect URL");
            }
            co_return QString();
        } catch (...) {
            rethrowIfCancelled();
            co_return exceptionText(std::current_exception());
        }
    };
    scope_.start(flow, [this, mode](std::optional<QString> failure) {
        if (!failure) {
            return;
        }
        connecting_ = false;
        if (!failure->isEmpty()) {
            errorMessage_ = texts()->failedToConnectStripe(*failure);
            successMessage_.reset();
            awaitedMode_.reset();
            requestRefresh();
            return;
        }
        waitTimer_.cancel();
        awaitedMode_ = mode;
        stillWaiting_ = false;
        errorMessage_.reset();
        successMessage_.reset();
        waitTimer_ = Clock::instance().singleShot(kStillWaitingMs, [this, mode] {
            if (awaitedMode_ == mode) {
                stillWaiting_ = true;
                requestRefresh();
            }
        });
        requestRefresh();
    });
}

void CompanyDetailScreen::reopenBrowser()
{
    if (!awaitedMode_ || !services_.account || !services_.account->signedInUserId()) {
        return;
    }
    QPointer<CompanyDocument> document = document_;
    const QString mode = *awaitedMode_;
    std::shared_ptr<UrlLauncher> browser = services_.browser;
    const auto again = [document, mode, browser]() -> QCoro::Task<std::optional<QString>> {
        try {
            QCoro::Task<QUrl> asking = document->connectUrl(mode);
            const QUrl address = co_await std::move(asking);
            if (browser) {
                browser->open(address);
            }
            co_return std::nullopt;
        } catch (...) {
            rethrowIfCancelled();
            co_return exceptionText(std::current_exception());
        }
    };
    scope_.start(again, [this](std::optional<QString> failure) {
        if (failure) {
            errorMessage_ = texts()->failedToReopenStripe(*failure);
            requestRefresh();
        }
    });
}

void CompanyDetailScreen::cancelWaiting()
{
    waitTimer_.cancel();
    awaitedMode_.reset();
    stillWaiting_ = false;
    successMessage_.reset();
    requestRefresh();
}

void CompanyDetailScreen::switchMode(const QString& mode)
{
    if (!services_.account || !services_.account->signedInUserId() || mode == activeMode_) {
        return;
    }
    QPointer<CompanyDocument> document = document_;
    const auto write = [document, mode]() -> QCoro::Task<bool> {
        QCoro::Task<bool> writing = document->setActiveMode(mode);
        const bool written = co_await std::move(writing);
        co_return written;
    };
    scope_.start(write, [this, mode](bool written) {
        if (written) {
            activeMode_ = mode;
        } else {
            errorMessage_ = texts()->failedToSwitchStripeMode(texts()->somethingWentWrong());
            successMessage_.reset();
        }
        requestRefresh();
    });
}

void CompanyDetailScreen::openDashboard()
{
    const std::optional<Company>& company = document_->company();
    const std::optional<QString> account =
        connectedAccountOf(company && company->stripeConnect ? &*company->stripeConnect : nullptr, activeMode_);
    if (!account || !services_.browser) {
        return;
    }
    const QString path = activeMode_ == kStripeLiveMode ? QStringLiteral("/") : QStringLiteral("/test/");
    services_.browser->open(QUrl(services_.dashboardUrl + path + *account));
}

void CompanyDetailScreen::confirmDisconnect()
{
    if (disconnecting_) {
        return;
    }
    const auto t = texts();
    const QString mode = activeMode_;
    const QString label = modeLabel(mode);
    MerovinConfirmOptions options;
    options.confirmColor = QColor::fromRgb(kCompaniesMetrics.destructiveRgb);
    options.confirmKey = QStringLiteral("company-stripe-disconnect-confirm");
    const QString title = t->disconnectStripeMode(label);
    const QString message = t->disconnectStripeConfirmation(label);
    const QString confirm = t->disconnect();
    const auto flow = [this, title, message, confirm, options, mode]() -> QCoro::Task<std::optional<bool>> {
        MerovinConfirmAction yes = []() -> QCoro::Task<bool> { co_return true; };
        QCoro::Task<bool> asking = showConfirmSheet(this, confirm, MerovinIcon::outlined(QStringLiteral("link_off")),
                                                    message, yes, title, options);
        const bool confirmed = co_await std::move(asking);
        if (!confirmed || !services_.account || !services_.account->signedInUserId()) {
            co_return std::nullopt;
        }
        disconnecting_ = true;
        errorMessage_.reset();
        successMessage_.reset();
        requestRefresh();
        QCoro::Task<bool> unlinking = document_->disconnect(mode);
        const bool unlinked = co_await std::move(unlinking);
        co_return unlinked;
    };
    scope_.start(flow, [this, label](std::optional<bool> unlinked) {
        if (!unlinked) {
            return;
        }
        disconnecting_ = false;
        if (*unlinked) {
            successMessage_ = texts()->stripeModeDisconnected(label);
            errorMessage_.reset();
        } else {
            errorMessage_ = texts()->failedToDisconnectStripe(QStringLiteral("Failed to disconnect"));
            successMessage_.reset();
        }
        requestRefresh();
    });
}

QList<QWidget*> CompanyDetailScreen::taxRows()
{
    const auto t = texts();
    QList<QWidget*> rows;
    rows.append(row(QStringLiteral("tax-heading"), true, [] {
        const auto tt = texts();
        MerovinInfoRowData data;
        data.label = tt->fiscalization();
        data.subtitle = tt->uploadCertificateDescription();
        return new MerovinInfoRow(data);
    }));
    if (!certificate_) {
        return rows;
    }
    const qint64 now = Clock::instance().nowMs();
    const CertificateStatusLine status = certificateStatusOf(*certificate_, now);
    const bool current = certificate_->isCurrentlyValid(now);
    const QStringList statusView{statusText(status, *t), current ? QStringLiteral("ok") : QStringLiteral("warn")};
    rows.append(row(QStringLiteral("certificate-status"), statusView, [this, statusView, current] {
        auto* remove = new MerovinIconButton(
            MerovinIcon::outlined(QStringLiteral("delete")), texts()->removeCertificate(),
            [this] { confirmRemoveCertificate(); }, true);
        remove->setObjectName(QStringLiteral("company-certificate-remove"));
        remove->setVisible(services_.mayManage());
        auto* notice = new MerovinNotice(current ? MerovinNoticeTone::success : MerovinNoticeTone::warning, QString(),
                                         statusView.first(), remove);
        notice->setObjectName(QStringLiteral("company-certificate-status"));
        return notice;
    }));
    QList<std::pair<QString, QString>> values;
    if (certificate_->companyName) {
        values.append({t->companyName(), *certificate_->companyName});
    }
    if (certificate_->oib) {
        values.append({QStringLiteral("OIB"), *certificate_->oib});
    }
    if (certificate_->validFromMs) {
        values.append({t->validFrom(), shortDate(*certificate_->validFromMs)});
    }
    if (certificate_->validUntilMs) {
        values.append({t->validUntil(), shortDate(*certificate_->validUntilMs)});
    }
    for (const auto& entry : values) {
        const QString label = entry.first;
        const QString value = entry.second;
        rows.append(row(QStringLiteral("certificate-") + label, value, [label, value] {
            MerovinInfoRowData data;
            data.label = label;
            data.value = value;
            data.mono = label == QLatin1String("OIB");
            return new MerovinInfoRow(data);
        }));
    }
    return rows;
}

QList<QWidget*> CompanyDetailScreen::uploadRows()
{
    QList<QWidget*> rows;
    const QStringList fileView{chosenFile_ ? chosenFile_->name : QString(),
                               uploading_ ? QStringLiteral("busy") : QString()};
    rows.append(row(QStringLiteral("certificate-file"), fileView, [this] {
        const auto tt = texts();
        auto* choose = MerovinButton::secondary(
            tt->chooseFile(), uploading_ ? std::function<void()>() : [this] { chooseFile(); },
            MerovinButtonSize::small);
        choose->setObjectName(QStringLiteral("company-certificate-choose"));
        MerovinSettingsTileData data;
        data.icon = MerovinIcon::outlined(QStringLiteral("upload_file"));
        data.title = tt->certificateFile();
        data.subtitle = chosenFile_ ? chosenFile_->name : tt->noFileSelected();
        data.trailing = choose;
        data.buttonSemantics = false;
        return new MerovinSettingsTile(data);
    }));
    if (chosenFile_) {
        rows.append(row(QStringLiteral("certificate-password"), uploading_, [this] {
            const auto tt = texts();
            MerovinTextFieldOptions options;
            options.controller = password_;
            options.label = tt->certificatePassword();
            options.placeholder = tt->enterCertificatePassword();
            options.obscure = true;
            options.enabled = !uploading_;
            options.onSubmitted = [this](const QString&) { upload(); };
            auto* field = new MerovinTextField(options);
            field->setObjectName(QStringLiteral("company-certificate-password"));
            return field;
        }));
        rows.append(row(QStringLiteral("certificate-upload"), uploading_, [this] {
            const auto tt = texts();
            auto* button = new MerovinButton(
                uploading_ ? tt->uploading() : tt->uploadCertificate(), [this] { upload(); },
                MerovinButton::Variant::primary, MerovinButtonSize::regular,
                MerovinIcon::outlined(QStringLiteral("upload")), uploading_);
            button->setObjectName(QStringLiteral("company-certificate-upload"));
            return button;
        }));
    }
    if (certificateSuccess_) {
        rows.append(row(QStringLiteral("certificate-success"), *certificateSuccess_, [this] {
            auto* notice = new MerovinNotice(MerovinNoticeTone::success, *certificateSuccess_);
            notice->setObjectName(QStringLiteral("company-certificate-success"));
            return notice;
        }));
    }
    if (certificateError_) {
        rows.append(row(QStringLiteral("certificate-error"), *certificateError_, [this] {
            auto* notice = new MerovinNotice(MerovinNoticeTone::error, *certificateError_);
            notice->setObjectName(QStringLiteral("company-certificate-error"));
            return notice;
        }));
    }
    return rows;
}

void CompanyDetailScreen::openHelp()
{
    if (services_.browser) {
        services_.browser->open(QUrl(services_.certificateHelpUrl));
    }
}

void CompanyDetailScreen::chooseFile()
{
    if (uploading_ || !services_.files) {
        return;
    }
    scope_.start([this] { return pickCertificate(); });
}

QCoro::Task<> CompanyDetailScreen::pickCertificate()
{
    const auto t = texts();
    std::optional<PickedFile> picked;
    std::optional<QString> failure;
    try {
        QCoro::Task<std::optional<PickedFile>> picking = services_.files->pickFile(
            this, t->certificateFile(), {QStringLiteral("p12"), QStringLiteral("pfx")}, kCertificateFileLimitBytes);
        picked = co_await std::move(picking);
    } catch (const PickedFileError& error) {
        failure = error.kind() == PickedFileError::Kind::unreadable
                      ? t->failedToSelectFile(friendlyErrorMessage(error))
                      : t->pickedFileRefused(kCertificateFileLimitBytes / (1024 * 1024));
    }
    if (failure) {
        certificateError_ = failure;
    } else if (picked && picked->tooLarge) {
        certificateError_ = t->pickedFileRefused(kCertificateFileLimitBytes / (1024 * 1024));
    } else if (picked) {
        chosenFile_ = std::move(picked);
        certificateError_.reset();
        certificateSuccess_.reset();
    }
    requestRefresh();
}

void CompanyDetailScreen::upload()
{
    if (uploading_) {
        return;
    }
    const auto t = texts();
    if (!chosenFile_) {
        certificateError_ = t->pleaseSelectCertificateFile();
        requestRefresh();
        return;
    }
    // The password goes as typed; one of blanks only is refused.
    const QString password = password_->text();
    if (password.trimmed().isEmpty()) {
        certificateError_ = t->pleaseEnterCertificatePassword();
        requestRefresh();
        return;
    }
    uploading_ = true;
    certificateError_.reset();
    certificateSuccess_.reset();
    requestRefresh();
    QPointer<CompanyDocument> document = document_;
    const QByteArray bytes = chosenFile_->bytes;
    const auto send = [document, bytes, password]() -> QCoro::Task<std::optional<QString>> {
        try {
            QCoro::Task<> uploading = document->uploadCertificate(bytes, password);
            co_await std::move(uploading);
            co_return std::nullopt;
        } catch (const std::exception& error) {
            rethrowIfCancelled();
            co_return friendlyErrorMessage(error);
        }
    };
    scope_.start(send, [this](std::optional<QString> failure) {
        if (failure) {
            certificateError_ = texts()->errorUploadingCertificate(*failure);
        } else {
            certificateSuccess_ = texts()->certificateUploadedAndParsed();
            chosenFile_.reset();
            password_->clear();
        }
        uploading_ = false;
        requestRefresh();
    });
}

void CompanyDetailScreen::confirmRemoveCertificate()
{
    const auto t = texts();
    MerovinConfirmOptions options;
    options.confirmColor = QColor::fromRgb(kCompaniesMetrics.destructiveRgb);
    options.confirmKey = QStringLiteral("company-certificate-remove-confirm");
    const QString title = t->removeCertificateDialogTitle();
    const QString message = t->removeCertificateConfirmation();
    const QString confirm = t->delete_();
    QPointer<CompanyDocument> document = document_;
    const auto flow = [this, title, message, confirm, options, document]() -> QCoro::Task<std::optional<QString>> {
        MerovinConfirmAction yes = []() -> QCoro::Task<bool> { co_return true; };
        QCoro::Task<bool> asking = showConfirmSheet(this, confirm, MerovinIcon::outlined(QStringLiteral("delete")),
                                                    message, yes, title, options);
        const bool confirmed = co_await std::move(asking);
        if (!confirmed) {
            co_return std::nullopt;
        }
        try {
            QCoro::Task<> writing = document->removeCertificate();
            co_await std::move(writing);
            co_return QString();
        } catch (...) {
            rethrowIfCancelled();
            co_return exceptionText(std::current_exception());
        }
    };
    scope_.start(flow, [this](std::optional<QString> failure) {
        if (!failure) {
            return;
        }
        if (failure->isEmpty()) {
            certificateSuccess_ = texts()->certificateRemovedSuccessfully();
            certificateError_.reset();
        } else {
            certificateError_ = texts()->failedToRemoveCertificate() + QStringLiteral(": ") + *failure;
            certificateSuccess_.reset();
        }
        requestRefresh();
    });
}

} // namespace merovin
