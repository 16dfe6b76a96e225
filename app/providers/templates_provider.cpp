#include "app/providers/templates_provider.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/providers/account_source.h"
#include "app/services/cloud/firebase_app.h"
#include "app/services/log_categories.h"
#include "app/services/templates/default_template_service.h"
#include "app/utils/friendly_error.h"
#include "platform/async/detach.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/firestore.h"

#include <QDebug>

namespace merovin {

namespace {

constexpr qint64 kLoadDelayMs = 300;
constexpr qint64 kAccountWaitMs = 10'000;

std::unique_ptr<AppLocalizations> texts()
{
    return lookupAppLocalizations(AppL10n::locale());
}

QString loadErrorText(const std::exception& error)
{
    return texts()->errorLoadingTemplatesWithError(friendlyErrorMessage(error));
}

// Stores `only` as the default template unless a valid default is stored for `owner`.
QCoro::Task<> selectOnlyActiveTemplate(TemplateRecord only, std::optional<QString> owner)
{
    const bool hasDefault = co_await DefaultTemplateService::hasSelectedDefaultTemplate(owner);
    if (!hasDefault) {
        co_await DefaultTemplateService::setDefaultTemplate(only);
        qCDebug(lcTemplates).noquote() << "TemplatesProvider: made the only active template the default:"
                                       << templateText(only, "name").value_or(templateIdOf(only).value_or(QString()));
    }
}

} // namespace

TemplatesProvider::TemplatesProvider(firestore::Firestore* db, QObject* parent) : QObject(parent), db_(db)
{
}

TemplatesProvider::~TemplatesProvider()
{
    *alive_ = false;
    subscription_.remove();
    pending_.reset();
    QObject::disconnect(loadedWait_);
}

firestore::Firestore& TemplatesProvider::db()
{
    return db_ ? *db_ : FirebaseApp::instance().firestore();
}

TemplateList TemplatesProvider::activeTemplates() const
{
    TemplateList active;
    for (const TemplateRecord& record : templates_) {
        if (templateText(record, "status") == QStringLiteral("active")) {
            active.push_back(record);
        }
    }
    return active;
}

void TemplatesProvider::initialize(AccountSource* account)
{
    const auto previous = account_ ? account_->effectiveUserId() : std::nullopt;
    const auto current = account ? account->effectiveUserId() : std::nullopt;
    const bool changedAccount = previous != current;
    account_ = account;
    if (!initialized_ || changedAccount) {
        initialized_ = true;
        if (changedAccount) {
            resetState();
        }
        waitForUserDataAndInitialize();
    }
    if (!listening_ && account) {
        listening_ = true;
        lastSeenId_ = current;
        connect(account, &AccountSource::changed, this, &TemplatesProvider::onAccountChanged);
    }
}

void TemplatesProvider::onAccountChanged()
{
    if (!account_) {
        return;
    }
    const auto id = account_->effectiveUserId();
    if (id == lastSeenId_) {
        return;
    }
    const bool becameReady = !lastSeenId_ && id;
    if (!becameReady) {
        resetState();
    }
    lastSeenId_ = id;
    if (id) {
        waitForUserDataAndInitialize();
    }
}

void TemplatesProvider::waitForUserDataAndInitialize()
{
    QObject::disconnect(loadedWait_);
    if (!account_) {
        initializeAfterUserData();
        return;
    }
    loadedWait_ = account_->whenLoaded(this, [this] { initializeAfterUserData(); });
}

void TemplatesProvider::initializeAfterUserData()
{
    if (account_ && account_->effectiveUserId()) {
        loadDelay_ = Clock::instance().singleShot(kLoadDelayMs, [this] { detach(loadTemplates(), this); });
        return;
    }
    const QString holderError = account_ ? account_->errorText() : QString();
    setError(holderError.isEmpty() ? texts()->errorAccountNotLoaded() : texts()->errorLoadingUserData(holderError));
    isLoading_ = false;
    templates_.clear();
    emit changed();
}

void TemplatesProvider::resetState()
{
    subscription_.remove();
    loadDelay_.cancel();
    templates_.clear();
    isLoading_ = true;
    setError(std::nullopt);
    pending_.reset();
    emit changed();
}

void TemplatesProvider::setError(const std::optional<QString>& message, bool permission)
{
    error_ = message;
    permissionDenied_ = permission;
}

QCoro::Task<> TemplatesProvider::waitUntilAccountLoaded(qint64 limitMs)
{
    Completion<void> loaded;
    const QMetaObject::Connection connection =
        connect(account_, &AccountSource::changed, this, [this, loaded]() mutable {
            if (!account_ || !account_->isLoading()) {
                loaded.complete();
            }
        });
    TimerHandle limit = Clock::instance().singleShot(limitMs, [loaded]() mutable {
        if (loaded.complete()) {
            qCDebug(lcTemplates) << "TemplatesProvider: the account did not finish loading in time";
        }
    });
    co_await loaded.wait();
    QObject::disconnect(connection);
}

QCoro::Task<> TemplatesProvider::loadTemplates()
{
    const std::shared_ptr<bool> alive = alive_;
    const auto id = account_ ? account_->effectiveUserId() : std::nullopt;
    if (!id) {
        if (account_ && account_->isLoading()) {
            isLoading_ = true;
            setError(std::nullopt);
            emit changed();
            co_await waitUntilAccountLoaded(kAccountWaitMs);
            if (*alive) {
                co_await loadTemplates();
            }
            co_return;
        }
        setError(kAuthenticationRequired);
        isLoading_ = false;
        templates_.clear();
        emit changed();
        co_return;
    }
    if (pending_ && !pending_->isCompleted()) {
        const Completion<void> shared = *pending_;
        co_await shared.wait();
        co_return;
    }
    const Completion<void> pending;
    pending_ = pending;
    isLoading_ = true;
    setError(std::nullopt);
    fromCache_ = true;
    emit changed();
    try {
        subscription_.remove();
        const QString account = account_->templatesScopeId().value_or(*id);
        qCDebug(lcTemplates).noquote() << "TemplatesProvider: loading templates of" << account;
        subscription_ = db().collection("templates")
                            .where("userId", "==", account.toStdString())
                            .orderBy("created", true)
                            .addSnapshotListener([this](const firestore::QuerySnapshot& s) { onSnapshot(s); },
                                                 [this](const firestore::FirestoreError& e) { onError(e); },
                                                 firestore::ListenOptions{true});
    } catch (const std::exception& error) {
        setError(loadErrorText(error));
        isLoading_ = false;
        emit changed();
        Completion<void>(pending).fail(std::current_exception());
    }
    co_await pending.wait();
}

QCoro::Task<> TemplatesProvider::refreshTemplates()
{
    if (pending_ && pending_->isCompleted()) {
        pending_.reset();
    }
    co_await loadTemplates();
}

void TemplatesProvider::clear()
{
    subscription_.remove();
    loadDelay_.cancel();
    templates_.clear();
    isLoading_ = false;
    setError(std::nullopt);
    initialized_ = false;
    emit changed();
}

void TemplatesProvider::onSnapshot(const firestore::QuerySnapshot& snapshot)
{
    TemplateList records;
    records.reserve(snapshot.docs.size());
    for (const auto& document : snapshot.docs) {
        TemplateRecord record = document.data();
        record.set("id", document.id());
        qCDebug(lcTemplates).noquote() << "TemplatesProvider: template" << QString::fromStdString(document.id())
                                       << templateText(record, "title").value_or(QStringLiteral("N/A"));
        records.push_back(std::move(record));
    }
    deliver(std::move(records), snapshot.metadata.fromCache);
}

void TemplatesProvider::deliver(TemplateList records, bool fromCache)
{
    templates_ = std::move(records);
    autoSelectDefaultIfNeeded();
    fromCache_ = fromCache;
    isLoading_ = false;
    setError(std::nullopt);
    emit changed();
    if (pending_) {
        Completion<void>(*pending_).complete();
    }
}

void TemplatesProvider::onError(const firestore::FirestoreError& error)
{
    const QString text = QString::fromUtf8(error.what());
    qCDebug(lcTemplates).noquote() << "TemplatesProvider: error" << text;
    const bool permission = text.contains(QLatin1String("permission")) ||
                            text.contains(QLatin1String("Permission denied")) ||
                            text.contains(QLatin1String("PERMISSION_DENIED")) ||
                            text.contains(QLatin1String("caller does not have permission"));
    if (permission) {
        setError(texts()->templatesPermissionDenied(), true);
    } else if (text.contains(QLatin1String("network")) || text.contains(QLatin1String("offline"))) {
        setError(texts()->authNetworkError());
    } else {
        setError(loadErrorText(error));
    }
    isLoading_ = false;
    emit changed();
    if (pending_) {
        Completion<void>(*pending_).fail(std::make_exception_ptr(error));
    }
}

void TemplatesProvider::autoSelectDefaultIfNeeded()
{
    TemplateList active = activeTemplates();
    if (active.size() != 1) {
        return;
    }
    const std::optional<QString> owner = account_ ? account_->templatesScopeId() : std::nullopt;
    detach(selectOnlyActiveTemplate(std::move(active.front()), owner), this);
}

} // namespace merovin
