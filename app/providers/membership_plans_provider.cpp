/*
 * Supplies the live list with its query, its document parser and its error texts, and sends
 * changes to the plans. Look-ups read the shared items_, while adding goes through the REST client
 * and editing and archiving go straight to the document store. All three changes pass through
 * write() with a text for the failure log. An edit is tied to the document state it read, so it
 * and an archive cannot silently overwrite each other. None of the changes touches items_ here.
 */
#include "app/providers/membership_plans_provider.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/error_texts.h"
#include "app/log/log_categories.h"
#include "app/models/membership_plan_edit.h"
#include "app/providers/account_source.h"
#include "app/services/memberships/membership_plans_service.h"
#include "app/utils/friendly_error.h"
#include "platform/errors/error.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/firestore_error.h"
#include "platform/firebase/firestore/write_builder.h"

namespace merovin {

namespace {

// Denied access and an unreachable network get a fixed text with advice. Any other kind keeps the
// error's own words behind a prefix.
QString liveErrorText(const firestore::FirestoreError& error)
{
    switch (failureKind(error)) {
    case FailureKind::permissionDenied:
        return QStringLiteral("You do not have permission to access membership plans. Please ensure you are logged "
                              "in and have the proper permissions.");
    case FailureKind::unreachable:
        return QStringLiteral("Network error: Please check your internet connection and try again.");
    default:
        break;
    }
    return QStringLiteral("Error loading membership plans: ") + QString::fromUtf8(error.what());
}

} // namespace

MembershipPlansProvider::MembershipPlansProvider(firestore::Firestore* db, QObject* parent)
    : AccountLiveListOf<MembershipPlan>({"MembershipPlansProvider", false}, db, parent)
{
}

// The isActive filter is what takes an archived plan off the list: once the field is false, the
// document no longer matches. Ordering by created also leaves out documents without that field, as
// Firestore does for ordered queries.
firestore::Query MembershipPlansProvider::query(const QString& accountId)
{
    return db()
        .collection("membership_plans")
        .where("userId", "==", accountId.toStdString())
        .where("isActive", "==", true)
        .orderBy("created");
}

std::optional<MembershipPlan> MembershipPlansProvider::read(const firestore::DocumentSnapshot& document)
{
    try {
        return MembershipPlan::fromFirestore(document.data(), QString::fromStdString(document.id()));
    } catch (const std::exception& error) {
        // A document that cannot be read is left out; the others stay usable.
        qCDebug(lcMemberships) << "MembershipPlansProvider: skipped plan" << QString::fromStdString(document.id())
                               << error.what();
        return std::nullopt;
    }
}

QString MembershipPlansProvider::accountUnavailableText(const QString& holderError) const
{
    // An empty holder error means that no account is known yet or at all, without a failure to
    // report.
    return holderError.isEmpty() ? QStringLiteral("Effective user ID not available")
                                 : QStringLiteral("Failed to load user data: ") + holderError;
}

QString MembershipPlansProvider::setupErrorText(const std::exception& error) const
{
    return QStringLiteral("Error setting up membership plans listener: ") + QString::fromUtf8(error.what());
}

void MembershipPlansProvider::takeListenError(const firestore::FirestoreError& error)
{
    setError(liveErrorText(error));
}

std::vector<MembershipPlan> MembershipPlansProvider::activePlans() const
{
    std::vector<MembershipPlan> active;
    for (const MembershipPlan& plan : items_) {
        // Goes by the flag each parsed plan carries, in addition to the filter in the query.
        if (plan.isActive) {
            active.push_back(plan);
        }
    }
    return active;
}

// Gives a copy of the first match in list order, or nothing for an unknown id. Unlike the two list
// getters it does not look at isActive.
std::optional<MembershipPlan> MembershipPlansProvider::getPlanById(const QString& id) const
{
    for (const MembershipPlan& plan : items_) {
        if (plan.id == id) {
            return plan;
        }
    }
    return std::nullopt;
}

std::vector<MembershipPlan> MembershipPlansProvider::getPlansByTemplate(const QString& templateId) const
{
    std::vector<MembershipPlan> matching;
    for (const MembershipPlan& plan : items_) {
        if (plan.templateId == templateId && plan.isActive) {
            matching.push_back(plan);
        }
    }
    return matching;
}

QCoro::Task<> MembershipPlansProvider::addPlan(MembershipPlan plan)
{
    // Checked before write(), so a signed-out attempt sends nothing. As this is a coroutine, the
    // caller meets the error when awaiting the task.
    if (!post_) {
        throw Error({"membership_plans", "not-signed-in"},
                    UserText{texts::errorNotSignedIn(*ScreenTexts(nullptr)).toStdString()});
    }
    // Plan and client are copied into the closure, so a setRestClient() during the request does
    // not change the client in use.
    const auto create = [plan, post = post_]() -> QCoro::Task<> {
        co_await MembershipPlansService::createMembershipPlan(plan, post, plan.templateId);
    };
    co_await write(create, QStringLiteral("Error adding membership plan:"));
}

QCoro::Task<> MembershipPlansProvider::updateDocument(QString planId, firestore::Map fields, QString failureLog)
{
    // The fields are moved out of the closure, which therefore serves a single call.
    const auto update = [this, planId, fields]() mutable {
        return db().collection("membership_plans").doc(planId.toStdString()).update(std::move(fields));
    };
    co_await write(update, std::move(failureLog));
}

QCoro::Task<> MembershipPlansProvider::commitIfActive(QString planId, firestore::Map fields)
{
    firestore::DocumentReference document = db().collection("membership_plans").doc(planId.toStdString());
    // Read from the server because a cached copy could still show a plan as active after another
    // device archived it.
    const firestore::DocumentSnapshot stored = co_await document.get(firestore::Source::server);
    const firestore::Value* active = stored.get("isActive");
    // Only a missing document or an explicit false counts as archived. A document without
    // isActive, or with a value that is not a boolean, passes as active.
    if (!stored.exists() || (active && active->isBoolean() && !active->asBool())) {
        throw PlanArchivedError();
    }
    // Only onto the document as read: an archive in between fails the write.
    firestore::Write write = firestore::makeUpdateWrite(document.name(), fields);
    // The existence condition stays unset because Firestore takes one condition per write. If the
    // document was read at time 1 and anything changed it at time 2, the commit fails, even when
    // the plan is still active; that error comes from the store and is not a PlanArchivedError.
    write.currentDocument = firestore::Precondition{std::nullopt, stored.updateTime()};
    std::vector<firestore::Write> writes;
    writes.push_back(std::move(write));
    co_await db().commit(std::move(writes));
}

QCoro::Task<> MembershipPlansProvider::updateActiveDocument(QString planId, firestore::Map fields)
{
    // Unlike in updateDocument, the fields are copied for the call, so the closure keeps them.
    const auto update = [this, planId, fields]() { return commitIfActive(planId, fields); };
    co_await write(update, QStringLiteral("Error updating membership plan:"));
}

QCoro::Task<> MembershipPlansProvider::updatePlan(QString planId, MembershipPlan opened, MembershipPlan edited)
{
    // The id is not used in the write; having none stops the edit before any request.
    const auto id = account() ? account()->effectiveUserId() : std::nullopt;
    if (!id) {
        throw Error({"membership_plans", "no-account"}, "Effective user ID not available");
    }
    // Sending only the differences leaves fields alone that someone else changed since the plan
    // was opened.
    firestore::Map fields = editedPlanFields(opened, edited);
    // Set after the comparison, so the document gets a new time even when the edit changed nothing
    // else.
    fields.set("updated", Clock::instance().nowMs());
    co_await updateActiveDocument(planId, std::move(fields));
}

QCoro::Task<> MembershipPlansProvider::deletePlan(QString planId)
{
    const auto id = account() ? account()->effectiveUserId() : std::nullopt;
    if (!id) {
        throw Error({"membership_plans", "no-account"}, "Effective user ID not available");
    }
    // Goes through the unconditional update, so archiving a plan twice succeeds and just renews
    // the time. The write also moves the document's update time, which makes an edit that read it
    // earlier fail in commitIfActive.
    firestore::Map fields;
    fields.set("isActive", false);
    fields.set("updated", Clock::instance().nowMs());
    co_await updateDocument(planId, std::move(fields), QStringLiteral("Error deleting membership plan:"));
}

} // namespace merovin
