#include "app/providers/membership_plans_provider.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/providers/account_source.h"
#include "app/services/cloud/firebase_app.h"
#include "app/services/log_categories.h"
#include "platform/async/detach.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"

#include <QDebug>

namespace merovin {

namespace {

constexpr qint64 kLoadDelayMs = 300;
constexpr qint64 kAccountWaitMs = 10'000;

QString liveErrorText(const QString& text)
{
    if (text.contains(QLatin1String("permission")) || text.contains(QLatin1String("Permission denied")) ||
        text.contains(QLatin1String("PERMISSION_DENIED")) ||
        text.contains(QLatin1String("caller does not have permission"))) {
        return QStringLiteral("You do not have permission to access membership plans. Please ensure you are logged "
                              "in and have the proper permissions.");
    }
    if (text.contains(QLatin1String("network")) || text.contains(QLatin1String("offline"))) {
        return QStringLiteral("Network error: Please check your internet connection and try again.");
    }
    return QStringLiteral("Error loading membership plans: ") + text;
}

} // namespace

MembershipPlansProvider::MembershipPlansProvider(firestore::Firestore* db, QObject* parent) : QObject(parent), db_(db)
{
}

MembershipPlansProvider::~MembershipPlansProvider()
{
    *alive_ = false;
    subscription_.remove();
    pending_.reset();
    QObject::disconnect(loadedWait_);
}

firestore::Firestore& MembershipPlansProvider::db()
{
    return db_ ? *db_ : FirebaseApp::instance().firestore();
}

void MembershipPlansProvider::initialize(AccountSource* account)
{
    const auto previous = account_ ? account_->effectiveUserId() : std::nullopt;
    const auto current = account ? account->effectiveUserId() : std::nullopt;
    const bool changedAccount = previous != current;
    account_ = account;
    if (!initialized_ || changedAccount) {
        initialized_ = true;
        if (changedAccount) {
            qCDebug(lcMemberships).noquote() << "MembershipPlansProvider: User changed, resetting state";
            resetState();
        }
        waitForUserDataAndInitialize();
    }
    if (!listening_ && account) {
        listening_ = true;
        lastAccountId_ = current;
        connect(account, &AccountSource::changed, this, &MembershipPlansProvider::onAccountChanged);
    }
}

void MembershipPlansProvider::onAccountChanged()
{
    if (!account_) {
        return;
    }
    const auto id = account_->effectiveUserId();
    if (id == lastAccountId_) {
        return;
    }
    lastAccountId_ = id;
    resetState();
    if (id) {
        waitForUserDataAndInitialize();
    } else {
        qCDebug(lcMemberships) << "MembershipPlansProvider: User logged out, keeping empty state";
    }
}

void MembershipPlansProvider::waitForUserDataAndInitialize()
{
    QObject::disconnect(loadedWait_);
    const auto proceed = [this] {
        if (account_ && account_->effectiveUserId()) {
            loadDelay_ = Clock::instance().singleShot(kLoadDelayMs, [this] { detach(loadPlans(), this); });
            return;
        }
        const QString holderError = account_ ? account_->errorText() : QString();
        error_ = holderError.isEmpty() ? QStringLiteral("Effective user ID not available")
                                       : QStringLiteral("Failed to load user data: ") + holderError;
        isLoading_ = false;
        plans_.clear();
        emit changed();
    };
    if (!account_) {
        proceed();
        return;
    }
    loadedWait_ = account_->whenLoaded(this, proceed);
}

void MembershipPlansProvider::resetState()
{
    subscription_.remove();
    loadDelay_.cancel();
    plans_.clear();
    isLoading_ = true;
    error_.reset();
    pending_.reset();
    emit changed();
}

QCoro::Task<> MembershipPlansProvider::loadPlans()
{
    const std::shared_ptr<bool> alive = alive_;
    const auto id = account_ ? account_->effectiveUserId() : std::nullopt;
    if (!id) {
        if (account_ && account_->isLoading()) {
            isLoading_ = true;
            error_.reset();
            emit changed();
            Completion<void> loaded;
            const auto connection = connect(account_, &AccountSource::changed, this, [this, loaded]() mutable {
                if (!account_ || !account_->isLoading()) {
                    loaded.complete();
                }
            });
            TimerHandle limit = Clock::instance().singleShot(kAccountWaitMs, [loaded]() mutable {
                if (loaded.complete()) {
                    qCDebug(lcMemberships) << "MembershipPlansProvider: Timeout waiting for UserDataProvider to load";
                }
            });
            co_await loaded.wait();
            QObject::disconnect(connection);
            if (*alive) {
                co_await loadPlans();
            }
            co_return;
        }
        error_ = kAuthenticationRequired;
        isLoading_ = false;
        plans_.clear();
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
    error_.reset();
    emit changed();
    subscription_.remove();
    try {
        subscription_ = db().collection("membership_plans")
                            .where("userId", "==", id->toStdString())
                            .where("isActive", "==", true)
                            .orderBy("created")
                            .addSnapshotListener([this](const firestore::QuerySnapshot& s) { onSnapshot(s); },
                                                 [this](const firestore::FirestoreError& e) { onError(e); });
    } catch (const std::exception& error) {
        error_ = QStringLiteral("Error setting up membership plans listener: ") + QString::fromUtf8(error.what());
        isLoading_ = false;
        emit changed();
        Completion<void>(pending).fail(std::current_exception());
    }
    co_await pending.wait();
}

void MembershipPlansProvider::onSnapshot(const firestore::QuerySnapshot& snapshot)
{
    std::vector<MembershipPlan> plans;
    std::optional<QString> failure;
    for (const auto& document : snapshot.docs) {
        try {
            plans.push_back(MembershipPlan::fromFirestore(document.data(), QString::fromStdString(document.id())));
        } catch (const std::exception& error) {
            // A document that cannot be read is left out; the others stay usable.
            qCDebug(lcMemberships) << "MembershipPlansProvider: skipped plan" << QString::fromStdString(document.id())
                                   << error.what();
        }
    }
    plans_ = std::move(plans);
    isLoading_ = false;
    error_.reset();
    emit changed();
    if (pending_) {
        Completion<void>(*pending_).complete();
    }
}

void MembershipPlansProvider::onError(const firestore::FirestoreError& error)
{
    qCDebug(lcMemberships) << "MembershipPlansProvider error:" << error.what();
    error_ = liveErrorText(QString::fromUtf8(error.what()));
    isLoading_ = false;
    emit changed();
    if (pending_) {
        Completion<void>(*pending_).fail(std::make_exception_ptr(error));
    }
}

std::vector<MembershipPlan> MembershipPlansProvider::activePlans() const
{
    std::vector<MembershipPlan> active;
    for (const MembershipPlan& plan : plans_) {
        if (plan.isActive) {
            active.push_back(plan);
        }
    }
    return active;
}

std::optional<MembershipPlan> MembershipPlansProvider::getPlanById(const QString& id) const
{
    for (const MembershipPlan& plan : plans_) {
        if (plan.id == id) {
            return plan;
        }
    }
    return std::nullopt;
}

std::vector<MembershipPlan> MembershipPlansProvider::getPlansByTemplate(const QString& templateId) const
{
    std::vector<MembershipPlan> matching;
    for (const MembershipPlan& plan : plans_) {
        if (plan.templateId == templateId && plan.isActive) {
            matching.push_back(plan);
        }
    }
    return matching;
}

QCoro::Task<> MembershipPlansProvider::addPlan(MembershipPlan plan)
{
    if (!post_) {
        throw std::runtime_error(lookupAppLocalizations(AppL10n::locale())->errorNotSignedIn().toStdString());
    }
    const std::shared_ptr<bool> alive = alive_;
    isLoading_ = true;
    emit changed();
    try {
        co_await MembershipPlansService::createMembershipPlan(plan, post_, plan.templateId);
    } catch (const std::exception& error) {
        qCDebug(lcMemberships) << "Error adding membership plan:" << error.what();
        if (*alive) {
            isLoading_ = false;
            emit changed();
        }
        throw;
    }
    if (*alive) {
        isLoading_ = false;
        emit changed();
    }
}

QCoro::Task<> MembershipPlansProvider::updateDocument(QString planId, firestore::Map fields, QString failureLog)
{
    const std::shared_ptr<bool> alive = alive_;
    isLoading_ = true;
    emit changed();
    try {
        co_await db().collection("membership_plans").doc(planId.toStdString()).update(std::move(fields));
    } catch (const std::exception& error) {
        qCDebug(lcMemberships).noquote() << failureLog << error.what();
        if (*alive) {
            isLoading_ = false;
            emit changed();
        }
        throw;
    }
    if (*alive) {
        isLoading_ = false;
        emit changed();
    }
}

QCoro::Task<> MembershipPlansProvider::updatePlan(QString planId, MembershipPlan plan)
{
    const auto id = account_ ? account_->effectiveUserId() : std::nullopt;
    if (!id) {
        throw std::runtime_error("Effective user ID not available");
    }
    firestore::Map fields = plan.toFirestore();
    fields.set("userId", id->toStdString());
    fields.set("updated", Clock::instance().nowMs());
    co_await updateDocument(planId, std::move(fields), QStringLiteral("Error updating membership plan:"));
}

QCoro::Task<> MembershipPlansProvider::deletePlan(QString planId)
{
    const auto id = account_ ? account_->effectiveUserId() : std::nullopt;
    if (!id) {
        throw std::runtime_error("Effective user ID not available");
    }
    firestore::Map fields;
    fields.set("isActive", false);
    fields.set("updated", Clock::instance().nowMs());
    co_await updateDocument(planId, std::move(fields), QStringLiteral("Error deleting membership plan:"));
}

void MembershipPlansProvider::clear()
{
    qCDebug(lcMemberships) << "MembershipPlansProvider: Clearing plans on logout";
    subscription_.remove();
    loadDelay_.cancel();
    plans_.clear();
    isLoading_ = false;
    error_.reset();
    initialized_ = false;
    emit changed();
}

} // namespace merovin
