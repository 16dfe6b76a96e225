// The integrations tab of CompanyDetailScreen: the payment account per mode and the fiscal certificate.
#include "app/design/theme/companies_metrics.h"
#include "app/design/theme/merovin_palette.h"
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
#include "app/l10n/locale_resolution.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/certificate_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/company_texts.h"
#include "app/l10n/texts/continue_texts.h"
#include "app/l10n/texts/delete_texts.h"
#include "app/l10n/texts/enter_texts.h"
#include "app/l10n/texts/error_texts.h"
#include "app/l10n/texts/failed_texts.h"
#include "app/l10n/texts/invalid_texts.h"
#include "app/l10n/texts/no_texts.h"
#include "app/l10n/texts/remove_texts.h"
#include "app/l10n/texts/stripe_texts.h"
#include "app/l10n/texts/update_texts.h"
#include "app/l10n/texts/valid_texts.h"
#include "app/log/log_categories.h"
#include "app/models/document_fields.h"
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

// Gives live for whatever is not the live mode, so an unknown text is treated like the test mode,
// just as modeLabel() does.
QString otherMode(const QString& mode)
{
    return mode == kStripeLiveMode ? kStripeTestMode : kStripeLiveMode;
}

// Returns a pointer into the company's own map, valid only until that company is replaced, so
// callers use it at once and do not keep it. It is null without a company, without payment data,
// or when the entry for the mode is missing or is not a map.
const firestore::Map* modeEntry(const std::optional<Company>& company, const QString& mode)
{
    if (!company || !company->stripeConnect) {
        return nullptr;
    }
    const firestore::Value* entry = company->stripeConnect->find(mode.toStdString());
    return entry && entry->isMap() ? &entry->asMap() : nullptr;
}

// Reads a flag leniently: a null map, a missing key and a value of another type all count as
// false. A stored string "true", for example, gives false.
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

// Invalid data leaves the switch and reaches the shared last return, which also covers a value
// outside the enumeration. With no default label, a compiler can warn when a new status is added
// without a text.
QString statusText(const CertificateStatusLine& line, const AppLocalizations& t)
{
    switch (line.status) {
    case CertificateStatus::noCertificate:
        return texts::noCertificateUploaded(t);
    case CertificateStatus::notYetValid:
        return texts::certificateNotYetValid(t);
    case CertificateStatus::expired:
        return texts::certificateExpired(t);
    case CertificateStatus::valid:
        return texts::certificateValid(t);
    case CertificateStatus::expiresSoon:
        return texts::certificateExpiresInDays(t, static_cast<int>(line.days));
    case CertificateStatus::invalidData:
        break;
    }
    return texts::invalidCertificateData(t);
}

// What the payment section shows of the active mode.
struct PaymentView {
    QString mode;
    bool connected = false;
    // Empty when the mode has no account; paymentRows() derives the connected flag from this.
    QString accountId;
    bool charges = false;
    bool payouts = false;
    bool awaited = false;
    bool stillWaiting = false;
    bool connecting = false;
    bool disconnecting = false;
    // Compares all the fields, so one added here takes part in the comparison without further
    // work.
    bool operator==(const PaymentView&) const = default;
};

} // namespace

QString CompanyDetailScreen::modeLabel(const QString& mode) const
{
    const ScreenTexts t(nullptr);
    return mode == kStripeLiveMode ? texts::stripeLiveMode(*t) : texts::stripeTestMode(*t);
}

// Brings the screen's own state in line with the company document: the active mode, the connected
// modes, the end of a connection being waited for, and the certificate. Without a company it
// returns early and leaves the earlier state as it was. The steps depend on their order, because
// clearing an old error must come before the awaited mode may set a new one.
void CompanyDetailScreen::takeDocument()
{
    const std::optional<Company>& company = document_->company();
    if (!company) {
        return;
    }
    const firestore::Map* connect = company->stripeConnect ? &*company->stripeConnect : nullptr;
    // Without payment data the active mode keeps its earlier value. When the data is there, a
    // missing livemode flag counts as test.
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
    // The difference holds only newly connected modes. Going from test alone to test and live
    // leaves live, so the error is cleared; going from test to none leaves nothing, so a message
    // about a failed action stays.
    if (!(connected - connectedModes_).isEmpty()) {
        errorMessage_.reset();
    }
    connectedModes_ = connected;
    if (awaitedMode_) {
        const QString mode = *awaitedMode_;
        const std::optional<QString> account = connectedAccountOf(connect, mode);
        const std::optional<QString> refusal = connectErrorOf(connect, mode);
        // An account or a refusal with text ends the wait, and the account wins when both are
        // present. With neither, the connection is still open in the browser and the wait goes on.
        if (account || (refusal && !refusal->isEmpty())) {
            if (account) {
                successMessage_ = texts::stripeModeConnectedSuccess(*ScreenTexts(nullptr), modeLabel(mode));
                errorMessage_.reset();
            } else {
                errorMessage_ = texts::stripeAuthorizationFailed(*ScreenTexts(nullptr), *refusal);
                successMessage_.reset();
            }
            // Forgetting the mode makes the outcome be told once; otherwise the next read of the
            // same document would announce it again. The timer is cancelled as well, since there
            // is nothing left to call late.
            awaitedMode_.reset();
            stillWaiting_ = false;
            waitTimer_.cancel();
        }
    }
    std::optional<UserCertificateData> certificate;
    // An empty map counts as no certificate and is not parsed.
    if (company->fiscalization && !company->fiscalization->empty()) {
        try {
            certificate = UserCertificateData::fromMap(*company->fiscalization);
        } catch (const DocumentFormatError& error) {
            // An unreadable summary is logged and treated as no certificate, so the rest of the
            // page still works.
            qCDebug(lcCompanies) << "unreadable certificate summary" << error.what();
        }
    }
    certificate_ = certificate;
    // The document can show the certificate before the upload call returns. The busy state then
    // ends here and the password is cleared; the callback in upload() runs later, sets its own
    // text and drops the chosen file.
    if (certificate_ && uploading_) {
        certificateSuccess_ = texts::certificateUploadedSuccessfully(*ScreenTexts(nullptr));
        certificateError_.reset();
        uploading_ = false;
        password_->clear();
    }
}

// Puts the tab together from three sections. Payment and tax are shown to whoever can open the
// page, with the actions inside them limited one by one, while the upload section is left out as a
// whole for a session that may not manage companies.
QList<QWidget*> CompanyDetailScreen::integrationRows()
{
    const ScreenTexts t(nullptr);
    QList<QWidget*> sections{section(QStringLiteral("payment"), texts::payment(*t), paymentRows()),
                             section(QStringLiteral("tax"), texts::tax(*t), taxRows(), std::nullopt, [this] {
                                 auto* help = MerovinButton::text(
                                     texts::fiscalizationHelp(*ScreenTexts(nullptr)), [this] { openHelp(); },
                                     MerovinButtonSize::small, MerovinIcon::outlined(QStringLiteral("help")));
                                 help->setObjectName(QStringLiteral("company-fiscalization-help"));
                                 return help;
                             })};
    if (services_.mayManage()) {
        // The heading speaks of updating once a readable certificate is known, and of uploading
        // before that.
        sections.append(section(QStringLiteral("upload"),
                                certificate_ ? texts::updateCertificate(*t) : texts::uploadCertificate(*t),
                                uploadRows()));
    }
    return sections;
}

// Collects the state of the active mode first, then adds rows from the top and stops at the first
// case that fits: waiting shows the notice with its two buttons, not connected shows the connect
// button, and connected shows the account with its actions. The heading, the mode switch and the
// notices come before that choice, so they appear in all three cases.
QList<QWidget*> CompanyDetailScreen::paymentRows()
{
    const ScreenTexts t(nullptr);
    const std::optional<Company>& company = document_->company();
    const firestore::Map* entry = modeEntry(company, activeMode_);
    PaymentView view;
    view.mode = activeMode_;
    view.accountId =
        connectedAccountOf(company && company->stripeConnect ? &*company->stripeConnect : nullptr, activeMode_)
            .value_or(QString());
    // An empty account id counts as not connected, the same as a missing one.
    view.connected = !view.accountId.isEmpty();
    view.charges = flagOf(entry, "chargesEnabled");
    view.payouts = flagOf(entry, "payoutsEnabled");
    // The comparison is false when no mode is awaited. While live is awaited and the user looks at
    // test, it is false too, so test shows its usual rows and the waiting notice returns with the
    // live mode.
    view.awaited = awaitedMode_ == activeMode_;
    view.stillWaiting = stillWaiting_;
    view.connecting = connecting_;
    view.disconnecting = disconnecting_;

    QList<QWidget*> rows;
    rows.append(row(QStringLiteral("stripe-heading"), true, [] {
        const ScreenTexts tt(nullptr);
        MerovinInfoRowData data;
        data.label = QStringLiteral("Stripe Connect");
        data.subtitle = texts::stripeConnectDescription(*tt);
        return new MerovinInfoRow(data);
    }));
    // Switching the mode writes it on the company.
    if (services_.mayManage()) {
        rows.append(row(QStringLiteral("stripe-mode"), activeMode_, [this] {
            const ScreenTexts tt(nullptr);
            // The control is built from activeMode_, and choosing a segment only starts the write
            // in switchMode(). The mode changes here after that write has succeeded.
            auto* segments = new MerovinSegmented<QString>(
                {{kStripeTestMode, texts::stripeTestMode(*tt), {}}, {kStripeLiveMode, texts::stripeLiveMode(*tt), {}}},
                activeMode_, [this](const QString& mode) { switchMode(mode); });
            segments->setObjectName(QStringLiteral("company-stripe-mode"));
            MerovinSettingsTileData data;
            data.title = texts::stripeMode(*tt);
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
        // Holds the mode and the phase, the two things the notice's texts depend on, so it changes
        // when the wait becomes a long one.
        const QStringList waitView{activeMode_, stillWaiting_ ? QStringLiteral("still") : QStringLiteral("waiting")};
        rows.append(row(QStringLiteral("stripe-waiting"), waitView, [this] {
            const ScreenTexts tt(nullptr);
            const QString label = modeLabel(activeMode_);
            auto* actions = new QWidget;
            auto* layout = new QHBoxLayout(actions);
            layout->setContentsMargins({});
            layout->setSpacing(kCompaniesMetrics.trailingSpacing);
            auto* reopen = MerovinButton::secondary(
                texts::reopenBrowser(*tt), [this] { reopenBrowser(); }, MerovinButtonSize::small,
                MerovinIcon::outlined(QStringLiteral("open_in_new")));
            reopen->setObjectName(QStringLiteral("company-stripe-reopen"));
            auto* cancel = MerovinButton::text(
                texts::cancel(*tt), [this] { cancelWaiting(); }, MerovinButtonSize::small);
            cancel->setObjectName(QStringLiteral("company-stripe-cancel-wait"));
            layout->addWidget(reopen);
            layout->addWidget(cancel);
            layout->addStretch();
            auto* notice = new MerovinNotice(
                MerovinNoticeTone::info,
                stillWaiting_ ? texts::stripeStillWaitingBody(*tt, label) : texts::stripeAwaitingBody(*tt, label),
                stillWaiting_ ? texts::stripeStillWaitingTitle(*tt) : texts::stripeAwaitingTitle(*tt), actions, nullptr,
                true);
            notice->setObjectName(QStringLiteral("company-stripe-waiting"));
            return notice;
        }));
        // Ends the list here, so the connect button is not offered while the same mode is already
        // being connected.
        return rows;
    }
    if (!view.connected) {
        // Someone who may not manage companies sees the heading and the notices, but no button to
        // connect.
        if (!services_.mayManage()) {
            return rows;
        }
        rows.append(row(QStringLiteral("stripe-connect"), view.connecting, [this] {
            const ScreenTexts tt(nullptr);
            // While connecting, the label changes and the busy flag is passed on. The handler
            // stays in place, and connectMode() itself ignores a second press.
            auto* button = MerovinButton::secondary(
                connecting_ ? texts::connecting(*tt) : texts::connectWithStripe(*tt),
                [this] { connectMode(activeMode_); }, MerovinButtonSize::regular,
                MerovinIcon::outlined(QStringLiteral("link")), connecting_);
            button->setObjectName(QStringLiteral("company-stripe-connect"));
            return button;
        }));
        return rows;
    }
    // Takes the whole view as its value, because the box shows the account, both flags and the
    // state of the disconnect action together.
    rows.append(row(QStringLiteral("stripe-connected"), view, [this, view] {
        const ScreenTexts tt(nullptr);
        auto* box = new QWidget;
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins({});
        layout->setSpacing(0);
        MerovinSettingsTileData connected;
        connected.icon = MerovinIcon::outlined(QStringLiteral("credit_card"));
        connected.title = texts::stripeConnected(*tt);
        connected.trailing = MerovinTrailing::status(palette::color(palette::kSuccess), false);
        connected.buttonSemantics = false;
        layout->addWidget(new MerovinSettingsTile(connected));
        MerovinInfoRowData account;
        account.label = texts::stripeAccountId(*tt);
        account.value = view.accountId;
        account.mono = true;
        account.selectable = true;
        auto* accountRow = new MerovinInfoRow(account);
        accountRow->setObjectName(QStringLiteral("company-stripe-account"));
        layout->addWidget(accountRow);
        for (const auto& [label, on] :
             {std::pair{texts::stripeCharges(*tt), view.charges}, std::pair{texts::stripePayouts(*tt), view.payouts}}) {
            MerovinInfoRowData flag;
            flag.label = label;
            flag.value = on ? texts::enabled(*tt) : texts::disabledStatus(*tt);
            layout->addWidget(new MerovinInfoRow(flag));
        }
        MerovinSettingsTileData dashboard;
        dashboard.icon = MerovinIcon::outlined(QStringLiteral("open_in_new"));
        dashboard.title = texts::stripeDashboard(*tt);
        dashboard.onTap = [this] { openDashboard(); };
        auto* dashboardTile = new MerovinSettingsTile(dashboard);
        dashboardTile->setObjectName(QStringLiteral("company-stripe-dashboard"));
        layout->addWidget(dashboardTile);
        MerovinSettingsTileData unlink;
        unlink.icon = MerovinIcon::outlined(QStringLiteral("link_off"));
        unlink.title = texts::disconnect(*tt);
        unlink.destructive = true;
        // During a disconnect the tile gets a spinner in place of its tap handler;
        // confirmDisconnect() checks the same flag, so neither way starts a second one.
        if (view.disconnecting) {
            unlink.trailing = new MerovinSpinner(kCompaniesMetrics.disconnectSpinner, palette::color(palette::kError));
        } else {
            unlink.onTap = [this] { confirmDisconnect(); };
        }
        auto* unlinkTile = new MerovinSettingsTile(unlink);
        unlinkTile->setObjectName(QStringLiteral("company-stripe-disconnect"));
        // The tile is built in each case and only hidden from those who may not manage companies.
        unlinkTile->setVisible(services_.mayManage());
        layout->addWidget(unlinkTile);
        return box;
    }));
    return rows;
}

// Starts a connection but does not learn its result. The flow asks for consent where needed,
// fetches the address and opens the browser; the callback then records the awaited mode and starts
// the timer. What the user does in the browser comes back through the company document, where
// takeDocument() finds the account or the refusal and ends the wait.
void CompanyDetailScreen::connectMode(const QString& mode)
{
    // A second press is ignored while a connection is being started, and nothing starts without a
    // signed-in user.
    if (connecting_ || !services_.account || !services_.account->signedInUserId()) {
        return;
    }
    const std::optional<Company>& company = document_->company();
    const QString other = otherMode(mode);
    // Decides whether to ask first. Connecting live while test already has an account shows the
    // confirmation; connecting the first mode goes straight to the browser.
    const bool otherConnected =
        connectedAccountOf(company && company->stripeConnect ? &*company->stripeConnect : nullptr, other).has_value();
    QPointer<CompanyDocument> document = document_;
    // A shared copy keeps the launcher alive until the flow, which waits for the sheet and for the
    // address, is done with it.
    std::shared_ptr<UrlLauncher> browser = services_.browser;
    const ScreenTexts t(nullptr);
    const QString title = texts::connectStripeMode(*t, modeLabel(mode));
    const QString message = texts::connectStripeOtherModeMessage(*t, modeLabel(other), modeLabel(mode));
    const QString label = texts::continueWithStripeMode(*t, modeLabel(mode));
    // The outcome: none when declined, else the failure text (empty on success).
    const auto flow = [this, otherConnected, title, message, label, document, mode,
                       browser]() -> QCoro::Task<std::optional<QString>> {
        if (otherConnected) {
            // The action only agrees, so the sheet can close at once and the request runs after
            // it, with its progress shown on the page.
            MerovinConfirmAction yes = []() -> QCoro::Task<bool> { co_return true; };
            QCoro::Task<bool> asking =
                showConfirmSheet(this, label, MerovinIcon::outlined(QStringLiteral("link")), message, yes, title);
            const bool confirmed = co_await std::move(asking);
            if (!confirmed) {
                co_return std::nullopt;
            }
        }
        // Set only after consent, so declining leaves the flag and the earlier notices untouched,
        // and the callback has nothing to undo in that case.
        connecting_ = true;
        errorMessage_.reset();
        successMessage_.reset();
        requestRefresh();
        try {
            QCoro::Task<QUrl> asking = document->connectUrl(mode);
            const QUrl address = co_await std::move(asking);
            if (!browser || !browser->open(address)) {
                // Turns a missing launcher or a refused launch into an exception, so it is
                // reported the same way as a failed request for the address.
                throw Error({"stripe", "launch-failed"}, "Could not launch Stripe Connect URL");
            }
            co_return QString();
        } catch (const std::exception&) {
            co_return exceptionText(std::current_exception());
        }
    };
    scope_.start(flow, [this, mode](std::optional<QString> failure) {
        if (!failure) {
            return;
        }
        // The start is over with either outcome. From here a success is tracked by the awaited
        // mode, not by this flag.
        connecting_ = false;
        if (!failure->isEmpty()) {
            errorMessage_ = texts::failedToConnectStripe(*ScreenTexts(nullptr), *failure);
            successMessage_.reset();
            // Ends an earlier wait as well. If its timer still fires, it finds no awaited mode and
            // changes nothing.
            awaitedMode_.reset();
            requestRefresh();
            return;
        }
        // Stops the timer of an earlier wait first, so it cannot mark the new one as taking long
        // before its own time has passed.
        waitTimer_.cancel();
        awaitedMode_ = mode;
        stillWaiting_ = false;
        errorMessage_.reset();
        successMessage_.reset();
        waitTimer_ = Clock::instance().singleShot(kStillWaitingMs, [this, mode] {
            // Checks the mode again when the timer fires, because the wait may have ended or moved
            // to the other mode since it was started.
            if (awaitedMode_ == mode) {
                stillWaiting_ = true;
                requestRefresh();
            }
        });
        requestRefresh();
    });
}

// Asks for a new address for the mode already awaited and opens it. The wait and its timer go on
// unchanged, so the notice stays on the page and takeDocument() still decides how it ends.
void CompanyDetailScreen::reopenBrowser()
{
    if (!awaitedMode_ || !services_.account || !services_.account->signedInUserId()) {
        return;
    }
    QPointer<CompanyDocument> document = document_;
    // Copied out now, because the awaited mode may be cleared by the document or by cancelling
    // while the address is on its way.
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
        } catch (const std::exception&) {
            co_return exceptionText(std::current_exception());
        }
    };
    scope_.start(again, [this](std::optional<QString> failure) {
        // A value here is a failure text and no value means success, unlike in connectMode(),
        // where no value means declined.
        if (failure) {
            errorMessage_ = texts::failedToReopenStripe(*ScreenTexts(nullptr), *failure);
            requestRefresh();
        }
    });
}

// Ends the waiting on this page only and sends nothing out. If the user still finishes in the
// browser, the document brings the account and takeDocument() picks it up as a connected mode, but
// without the success notice, since no mode is awaited any more.
void CompanyDetailScreen::cancelWaiting()
{
    waitTimer_.cancel();
    awaitedMode_.reset();
    stillWaiting_ = false;
    successMessage_.reset();
    requestRefresh();
}

// Writes the mode to the document first and changes the page after that. Choosing the mode that is
// already active writes nothing.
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
            // Taken over at once, so the page need not wait for the next read of the document to
            // show the new mode.
            activeMode_ = mode;
        } else {
            // The write reports only true or false, so the message carries a general reason.
            // activeMode_ keeps the old mode, which is still the one the page describes.
            errorMessage_ = texts::failedToSwitchStripeMode(*ScreenTexts(nullptr),
                                                            texts::somethingWentWrong(*ScreenTexts(nullptr)));
            successMessage_.reset();
        }
        requestRefresh();
    });
}

// Opens the provider's page for the account of the active mode. It does nothing without an account
// or a launcher.
void CompanyDetailScreen::openDashboard()
{
    const std::optional<Company>& company = document_->company();
    const std::optional<QString> account =
        connectedAccountOf(company && company->stripeConnect ? &*company->stripeConnect : nullptr, activeMode_);
    if (!account || !services_.browser) {
        return;
    }
    // The path brings its own slashes, so the configured address must not end in one. For an
    // account "acct_1", test gives the address followed by "/test/acct_1" and live gives it
    // followed by "/acct_1".
    const QString path = activeMode_ == kStripeLiveMode ? QStringLiteral("/") : QStringLiteral("/test/");
    services_.browser->open(QUrl(services_.dashboardUrl + path + *account));
}

// Asks first, then removes the link of one mode. The result has three cases: no value when
// declined or signed out, true when the link is gone, false when it could not be removed.
void CompanyDetailScreen::confirmDisconnect()
{
    if (disconnecting_) {
        return;
    }
    const ScreenTexts t(nullptr);
    // Fixed at the press, so the mode named in the question is the one disconnected, even if the
    // active mode changes while the sheet is open.
    const QString mode = activeMode_;
    const QString label = modeLabel(mode);
    MerovinConfirmOptions options;
    options.confirmColor = palette::color(palette::kError);
    options.confirmKey = QStringLiteral("company-stripe-disconnect-confirm");
    const QString title = texts::disconnectStripeMode(*t, label);
    const QString message = texts::disconnectStripeConfirmation(*t, label);
    const QString confirm = texts::disconnect(*t);
    const auto flow = [this, title, message, confirm, options, mode]() -> QCoro::Task<std::optional<bool>> {
        MerovinConfirmAction yes = []() -> QCoro::Task<bool> { co_return true; };
        QCoro::Task<bool> asking = showConfirmSheet(this, confirm, MerovinIcon::outlined(QStringLiteral("link_off")),
                                                    message, yes, title, options);
        const bool confirmed = co_await std::move(asking);
        // The session can end while the sheet is open, so it is checked after the answer.
        if (!confirmed || !services_.account || !services_.account->signedInUserId()) {
            co_return std::nullopt;
        }
        // Set after consent only; the callback can therefore return early for an empty result
        // without resetting it.
        disconnecting_ = true;
        errorMessage_.reset();
        successMessage_.reset();
        // Redraws before the request starts, so the spinner is there while it runs.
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
            successMessage_ = texts::stripeModeDisconnected(*ScreenTexts(nullptr), label);
            errorMessage_.reset();
        } else {
            errorMessage_ =
                texts::failedToDisconnectStripe(*ScreenTexts(nullptr), QStringLiteral("Failed to disconnect"));
            successMessage_.reset();
        }
        requestRefresh();
    });
}

// Shows the heading in each case and stops there without a certificate. With one, the status
// notice comes first, then a line for each detail the certificate data has.
QList<QWidget*> CompanyDetailScreen::taxRows()
{
    const ScreenTexts t(nullptr);
    QList<QWidget*> rows;
    rows.append(row(QStringLiteral("tax-heading"), true, [] {
        const ScreenTexts tt(nullptr);
        MerovinInfoRowData data;
        data.label = texts::fiscalization(*tt);
        data.subtitle = texts::uploadCertificateDescription(*tt);
        return new MerovinInfoRow(data);
    }));
    if (!certificate_) {
        return rows;
    }
    // One reading of the clock serves both checks, so the text and the tone describe the same
    // moment even when a limit passes between the calls.
    const qint64 now = Clock::instance().nowMs();
    const CertificateStatusLine status = certificateStatusOf(*certificate_, now);
    // Decides the tone of the notice; the status line only chooses its words.
    const bool current = certificate_->isCurrentlyValid(now);
    // Carries the tone beside the text, so a change of either one changes the row's value.
    const QStringList statusView{statusText(status, *t), current ? QStringLiteral("ok") : QStringLiteral("warn")};
    rows.append(row(QStringLiteral("certificate-status"), statusView, [this, statusView, current] {
        auto* remove = new MerovinIconButton(
            MerovinIcon::outlined(QStringLiteral("delete")), texts::removeCertificate(*ScreenTexts(nullptr)),
            [this] { confirmRemoveCertificate(); }, true);
        remove->setObjectName(QStringLiteral("company-certificate-remove"));
        // The button is built in each case but hidden from those who may not manage companies; the
        // status itself stays visible to them.
        remove->setVisible(services_.mayManage());
        auto* notice = new MerovinNotice(current ? MerovinNoticeTone::success : MerovinNoticeTone::warning, QString(),
                                         statusView.first(), remove);
        notice->setObjectName(QStringLiteral("company-certificate-status"));
        return notice;
    }));
    // Gathers only the details that are present, so a missing date or name leaves no blank line.
    // The order of the checks is the order on the page.
    QList<std::pair<QString, QString>> values;
    if (certificate_->companyName) {
        values.append({texts::companyName(*t), *certificate_->companyName});
    }
    if (certificate_->oib) {
        values.append({QStringLiteral("OIB"), *certificate_->oib});
    }
    if (certificate_->validFromMs) {
        values.append({texts::validFrom(*t), shortDate(*certificate_->validFromMs)});
    }
    if (certificate_->validUntilMs) {
        values.append({texts::validUntil(*t), shortDate(*certificate_->validUntilMs)});
    }
    for (const auto& entry : values) {
        const QString label = entry.first;
        const QString value = entry.second;
        // The key is made from the label, such as "certificate-OIB", so no two details may share a
        // label. The label and the value are copied into the builder rather than read from the
        // loop's entry.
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

// Grows with the user's progress: the file row is always there, the password field and the upload
// button follow once a file is chosen, and the notices close the list. After a successful upload
// the file is dropped, so the section goes back to the file row and the notice.
QList<QWidget*> CompanyDetailScreen::uploadRows()
{
    QList<QWidget*> rows;
    // Both parts affect the row: the name is its subtitle, and the busy mark decides whether the
    // button can be pressed.
    const QStringList fileView{chosenFile_ ? chosenFile_->name : QString(),
                               uploading_ ? QStringLiteral("busy") : QString()};
    rows.append(row(QStringLiteral("certificate-file"), fileView, [this] {
        const ScreenTexts tt(nullptr);
        // Gets an empty handler during an upload, so the file cannot be exchanged while its bytes
        // are being sent.
        auto* choose = MerovinButton::secondary(
            texts::chooseFile(*tt), uploading_ ? std::function<void()>() : [this] { chooseFile(); },
            MerovinButtonSize::small);
        choose->setObjectName(QStringLiteral("company-certificate-choose"));
        MerovinSettingsTileData data;
        data.icon = MerovinIcon::outlined(QStringLiteral("upload_file"));
        data.title = texts::certificateFile(*tt);
        data.subtitle = chosenFile_ ? chosenFile_->name : texts::noFileSelected(*tt);
        data.trailing = choose;
        data.buttonSemantics = false;
        return new MerovinSettingsTile(data);
    }));
    if (chosenFile_) {
        rows.append(row(QStringLiteral("certificate-password"), uploading_, [this] {
            const ScreenTexts tt(nullptr);
            MerovinTextFieldOptions options;
            // The controller belongs to the screen and not to the field, so the typed password is
            // kept when the field is built anew as the upload starts or fails.
            options.controller = password_;
            options.label = texts::certificatePassword(*tt);
            options.placeholder = texts::enterCertificatePassword(*tt);
            options.obscure = true;
            options.enabled = !uploading_;
            // Enter takes the same way as the button, and upload() checks the file, the password
            // and the busy flag for both.
            options.onSubmitted = [this](const QString&) { upload(); };
            auto* field = new MerovinTextField(options);
            field->setObjectName(QStringLiteral("company-certificate-password"));
            return field;
        }));
        rows.append(row(QStringLiteral("certificate-upload"), uploading_, [this] {
            const ScreenTexts tt(nullptr);
            auto* button = new MerovinButton(
                uploading_ ? texts::uploading(*tt) : texts::uploadCertificate(*tt), [this] { upload(); },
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

// Ignores the press during an upload or without a file picker; otherwise it runs pickCertificate()
// in the task scope.
void CompanyDetailScreen::chooseFile()
{
    if (uploading_ || !services_.files) {
        return;
    }
    scope_.start([this] { return pickCertificate(); });
}

// Lets the user pick a certificate file and sorts the result into three cases. An error or a file
// over the limit sets the error text, a usable file replaces the chosen one, and a cancelled
// dialog changes nothing. A file chosen earlier stays chosen in the first and the last case.
QCoro::Task<> CompanyDetailScreen::pickCertificate()
{
    const ScreenTexts t(nullptr);
    std::optional<PickedFile> picked;
    std::optional<QString> failure;
    try {
        QCoro::Task<std::optional<PickedFile>> picking =
            services_.files->pickFile(this, texts::certificateFile(*t), {QStringLiteral("p12"), QStringLiteral("pfx")},
                                      kCertificateFileLimitBytes);
        picked = co_await std::move(picking);
    } catch (const PickedFileError& error) {
        // Only an unreadable file is reported with its own reason; the other kinds get the text
        // that names the size limit.
        failure = error.kind() == PickedFileError::Kind::unreadable
                      ? texts::failedToSelectFile(*t, friendlyErrorMessage(error))
                      : texts::pickedFileRefused(*t, kCertificateFileLimitBytes / (1024 * 1024));
    }
    if (failure) {
        certificateError_ = failure;
    } else if (picked && picked->tooLarge) {
        // A picker may report the size through this flag or through an exception, and both lead to
        // the same text. The limit is turned from bytes into units of 1024 * 1024, so 5242880
        // bytes would be shown as 5.
        certificateError_ = texts::pickedFileRefused(*t, kCertificateFileLimitBytes / (1024 * 1024));
    } else if (picked) {
        chosenFile_ = std::move(picked);
        // The notices belonged to the previous file or upload, so a new choice clears both.
        certificateError_.reset();
        certificateSuccess_.reset();
    }
    requestRefresh();
}

// Checks the file and then the password, each with its own message, and sends them in the task
// scope. takeDocument() can end the same upload when the certificate shows up in the document, so
// both places reset the busy flag.
void CompanyDetailScreen::upload()
{
    if (uploading_) {
        return;
    }
    const ScreenTexts t(nullptr);
    if (!chosenFile_) {
        certificateError_ = texts::pleaseSelectCertificateFile(*t);
        requestRefresh();
        return;
    }
    // The password goes as typed; one of blanks only is refused.
    const QString password = password_->text();
    if (password.trimmed().isEmpty()) {
        certificateError_ = texts::pleaseEnterCertificatePassword(*t);
        requestRefresh();
        return;
    }
    // Set before the redraw, so the rows are built in their busy form, and a second press or Enter
    // returns at the top.
    uploading_ = true;
    certificateError_.reset();
    certificateSuccess_.reset();
    requestRefresh();
    QPointer<CompanyDocument> document = document_;
    // The coroutine keeps its own handle on the bytes, because the chosen file can be reset while
    // the request is running. QByteArray shares its data, so this does not duplicate the file.
    const QByteArray bytes = chosenFile_->bytes;
    const auto send = [document, bytes, password]() -> QCoro::Task<std::optional<QString>> {
        try {
            QCoro::Task<> uploading = document->uploadCertificate(bytes, password);
            co_await std::move(uploading);
            co_return std::nullopt;
        } catch (const std::exception& error) {
            co_return friendlyErrorMessage(error);
        }
    };
    scope_.start(send, [this](std::optional<QString> failure) {
        // A failure keeps the file and the password, so the user can try again at once. A success
        // drops both, and the password does not stay in the field.
        if (failure) {
            certificateError_ = texts::errorUploadingCertificate(*ScreenTexts(nullptr), *failure);
        } else {
            certificateSuccess_ = texts::certificateUploadedAndParsed(*ScreenTexts(nullptr));
            chosenFile_.reset();
            password_->clear();
        }
        uploading_ = false;
        requestRefresh();
    });
}

// Asks first, then removes the certificate through the document. certificate_ is not touched here;
// the status rows go away when takeDocument() next reads a document without the certificate.
void CompanyDetailScreen::confirmRemoveCertificate()
{
    const ScreenTexts t(nullptr);
    MerovinConfirmOptions options;
    options.confirmColor = palette::color(palette::kError);
    options.confirmKey = QStringLiteral("company-certificate-remove-confirm");
    const QString title = texts::removeCertificateDialogTitle(*t);
    const QString message = texts::removeCertificateConfirmation(*t);
    const QString confirm = texts::delete_(*t);
    QPointer<CompanyDocument> document = document_;
    const auto flow = [this, title, message, confirm, options, document]() -> QCoro::Task<std::optional<QString>> {
        MerovinConfirmAction yes = []() -> QCoro::Task<bool> { co_return true; };
        QCoro::Task<bool> asking = showConfirmSheet(this, confirm, MerovinIcon::outlined(QStringLiteral("delete")),
                                                    message, yes, title, options);
        const bool confirmed = co_await std::move(asking);
        if (!confirmed) {
            // No value means declined, so the notices stay as they are. After consent, the empty
            // text stands for success and a text with content is the failure.
            co_return std::nullopt;
        }
        try {
            QCoro::Task<> writing = document->removeCertificate();
            co_await std::move(writing);
            co_return QString();
        } catch (const std::exception&) {
            co_return exceptionText(std::current_exception());
        }
    };
    scope_.start(flow, [this](std::optional<QString> failure) {
        if (!failure) {
            return;
        }
        if (failure->isEmpty()) {
            certificateSuccess_ = texts::certificateRemovedSuccessfully(*ScreenTexts(nullptr));
            certificateError_.reset();
        } else {
            // The reason is appended after a colon, as the translated sentence is called without
            // one. The success notice is dropped so the two cannot stand side by side.
            certificateError_ =
                texts::failedToRemoveCertificate(*ScreenTexts(nullptr)) + QStringLiteral(": ") + *failure;
            certificateSuccess_.reset();
        }
        requestRefresh();
    });
}

} // namespace merovin
