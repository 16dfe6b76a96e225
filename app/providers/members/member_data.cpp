/*
 * Gives the member pages one entry to the document store and to the member, pass, stamp and scan
 * services. Members, passes and templates are read here straight from their collections, while
 * writes and pass operations go on to the services with the store, the account id or the session's
 * REST client they need. That client is asked for anew on each call, so a change of session takes
 * effect with the next call. Failures reach the caller as exceptions, except where a method
 * answers an empty optional.
 */
#include "app/providers/members/member_data.h"
#include "app/providers/members/members_pager.h"

#include "app/services/activity/activity_filter_store.h"
#include "app/services/auth/authed_http.h"
#include "app/services/auth/session_account.h"
#include "app/services/loyalty/stamp_service.h"
#include "app/services/members/member_records.h"
#include "app/services/memberships/expiration_with_user_preferences.h"
#include "app/services/memberships/membership_plans_service.h"
#include "app/services/passes/pass_creation.h"
#include "app/services/passes/pass_creation_service.h"
#include "app/services/passes/pass_freezing_service.h"
#include "app/services/scan/card_scanning.h"
#include "app/services/scan/scan_events_service.h"
#include "app/services/templates/default_template_service.h"
#include "app/utils/friendly_error.h"
#include "platform/errors/error.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/query.h"

namespace merovin {

namespace {

// Turns a null store into an Error before it is dereferenced. In the coroutines that call it, the
// exception comes out when the caller awaits the task.
firestore::Firestore& store(firestore::Firestore* db)
{
    if (db == nullptr) {
        throw Error({"members", "no-client"}, "No document store client");
    }
    return *db;
}

// Each pass with `id` set to its document id.
std::vector<firestore::Map> passMaps(const firestore::QuerySnapshot& snapshot)
{
    std::vector<firestore::Map> passes;
    for (const firestore::DocumentSnapshot& document : snapshot.docs) {
        firestore::Map pass = document.data();
        pass.set("id", document.id());
        passes.push_back(std::move(pass));
    }
    return passes;
}

// Takes the running write by value, so the coroutine's frame owns the task until the id is known.
// A failed write throws from the co_await and no id is returned.
QCoro::Task<QString> documentIdOf(QCoro::Task<firestore::DocumentReference> writing)
{
    const firestore::DocumentReference written = co_await std::move(writing);
    QString id = QString::fromStdString(written.id());
    co_return id;
}

} // namespace

MemberData::MemberData(firestore::Firestore* db, std::shared_ptr<CloudClients> clients,
                       std::function<std::optional<AuthedHttp>()> sessionClient)
    : db_(db), clients_(std::move(clients)), sessionClient_(std::move(sessionClient))
{
}

MemberData::~MemberData() = default;

// The reference is good only as long as the caller's shared_ptr, or another one, keeps the object
// alive.
const MemberData& MemberData::required(const std::shared_ptr<const MemberData>& data)
{
    if (!data) {
        throw Error({"members", "no-client"}, "No document store client");
    }
    return *data;
}

MembersPager* MemberData::membersPager(QObject* parent) const
{
    return new MembersPager(db_, parent);
}

TemplateExists MemberData::templateInAccount(std::optional<QString> scope) const
{
    // The namespace is needed: unqualified, the name would find this member function and not the
    // free one.
    return merovin::templateInAccount(db_, std::move(scope));
}

std::optional<QString> MemberData::signedInUserId() const
{
    return merovin::signedInUserId(clients_.get());
}

std::optional<QString> MemberData::accountId() const
{
    return currentAccountId(clients_.get());
}

bool MemberData::hasSessionClient() const
{
    // Both steps count: the function itself may be empty, and calling an empty std::function
    // throws; a function that is set may still answer no client when there is no session.
    return sessionClient_ && sessionClient_().has_value();
}

QCoro::Task<HttpResponse> MemberData::sessionGet(QString path) const
{
    // The client is a local of the coroutine and so stays alive until the response is here.
    // Returning the task of get() directly would destroy the client while the request may still be
    // using it.
    const std::optional<AuthedHttp> client = sessionClient_ ? sessionClient_() : std::nullopt;
    if (!client) {
        throw Error({"verification_documents", "not-signed-in"}, "Not signed in");
    }
    HttpResponse response = co_await client->get(std::move(path));
    co_return response;
}

// Answers none in three cases: the document does not exist, the store refuses the read, or the
// member belongs to another account. A caller cannot tell them apart; other failures, such as a
// lost connection, are thrown.
QCoro::Task<std::optional<Member>> MemberData::member(QString id, std::optional<QString> account) const
{
    firestore::Firestore& db = store(db_);
    std::optional<firestore::DocumentSnapshot> snapshot;
    try {
        firestore::DocumentSnapshot read = co_await db.collection("members").doc(id.toStdString()).get();
        snapshot = std::move(read);
    } catch (const std::exception& error) {
        // A refused read leaves `snapshot` empty and falls through to the same answer as a missing
        // member. The rest is rethrown, so that a network failure is not shown as a member that
        // does not exist.
        if (failureKind(error) != FailureKind::permissionDenied) {
            throw;
        }
    }
    std::optional<Member> found;
    if (snapshot && snapshot->exists()) {
        Member read = Member::fromDocument(id, snapshot->data());
        // Another account's member reads as a missing one.
        if (read.belongsTo(account)) {
            found = std::move(read);
        }
    }
    co_return found;
}

// Shared by both pass reads, so neither can go out without the account filter. Without an account
// or a store it throws the same not-signed-in error, before anything is sent.
firestore::Query MemberData::passesQuery(const QString& memberId, const std::optional<QString>& account) const
{
    if (!account || db_ == nullptr) {
        throw Error({"members", "not-signed-in"}, "Not signed in");
    }
    return db_->collection("passes")
        .where("memberId", "==", memberId.toStdString())
        .where("userId", "==", account->toStdString());
}

QCoro::Task<std::vector<firestore::Map>> MemberData::passesOf(QString memberId, std::optional<QString> account) const
{
    // Newest first. Ordering by a field leaves out documents that lack it, so a pass without
    // `created` is not in this list, though allPassesOf() does return it.
    const firestore::Query query = passesQuery(memberId, account).orderBy("created", true);
    const firestore::QuerySnapshot snapshot = co_await query.get();
    co_return passMaps(snapshot);
}

QCoro::Task<std::vector<firestore::Map>> MemberData::allPassesOf(QString memberId, std::optional<QString> account) const
{
    const firestore::Query query = passesQuery(memberId, account);
    // Asks the server and not the local cache, so the answer is current; with no connection it
    // fails where a default read could fall back on cached passes. The order of the result is not
    // set.
    const firestore::QuerySnapshot snapshot = co_await query.get(firestore::Source::server);
    co_return passMaps(snapshot);
}

QCoro::Task<std::optional<TemplateRecord>> MemberData::findTemplate(QString templateId) const
{
    firestore::Firestore& db = store(db_);
    const firestore::DocumentSnapshot snapshot =
        co_await db.collection("templates").doc(templateId.toStdString()).get();
    // Stays empty when the document is missing, which passTemplate() turns into an error. Use
    // findTemplate() where a deleted template is an expected case.
    std::optional<TemplateRecord> found;
    if (snapshot.exists()) {
        TemplateRecord record = snapshot.data();
        // Set after the stored data, so the record carries the id it was looked up by.
        record.set("id", templateId.toStdString());
        found = std::move(record);
    }
    co_return found;
}

QCoro::Task<TemplateRecord> MemberData::passTemplate(QString templateId) const
{
    QCoro::Task<std::optional<TemplateRecord>> finding = findTemplate(templateId);
    std::optional<TemplateRecord> found = co_await std::move(finding);
    if (!found) {
        throw Error({"templates", "not-found"}, ("Template not found: " + templateId).toStdString());
    }
    TemplateRecord record = std::move(*found);
    co_return record;
}

QCoro::Task<std::optional<TemplateRecord>> MemberData::storedDefaultTemplate() const
{
    return DefaultTemplateService::getDefaultTemplateData();
}

QCoro::Task<std::vector<MembershipPlan>> MemberData::plans(QString templateId) const
{
    // Not a coroutine: accountId() is read before the call returns, so a later switch of account
    // does not change whose plans are asked for.
    return MembershipPlansService::getMembershipPlans(std::move(templateId), db_, accountId());
}

int MemberData::activityPageSize()
{
    // MemberActivityHolder compares the number of events it got with this value to decide whether
    // there is more. It must therefore stay the size the service reads; a larger value here would
    // end every list after its first page.
    return ScanEventsService::kMemberPageSize;
}

QCoro::Task<MemberActivityPage> MemberData::activityPage(QString account, QString memberId, QStringList types,
                                                         std::optional<firestore::DocumentSnapshot> after) const
{
    // The service, `memberId` and `types` live in this coroutine's frame, so the read is awaited
    // here. Handing its task straight to the caller would let them go while the read could still
    // need them.
    const ScanEventsService service(&store(db_));
    QCoro::Task<ScanEventsPage> paging =
        service.getScanEventsPageForMember(std::move(account), memberId, types, std::move(after));
    ScanEventsPage page = co_await std::move(paging);
    // Repacks the service's page into the type the holders know; `lastDoc` is what the caller
    // passes back as `after` to get the next page.
    MemberActivityPage activity{std::move(page.events), std::move(page.lastDoc)};
    co_return activity;
}

QCoro::Task<std::vector<ScanEvent>> MemberData::walletEvents(QString account, QString memberId) const
{
    // Awaited here for the same reason as in activityPage(): the service is a local and has to
    // outlast its read.
    const ScanEventsService service(&store(db_));
    QCoro::Task<std::vector<ScanEvent>> fetching = service.getWalletEventsForMember(std::move(account), memberId);
    std::vector<ScanEvent> events = co_await std::move(fetching);
    co_return events;
}

std::vector<ScanEvent> MemberData::mergeWalletEvents(const std::vector<ScanEvent>& page,
                                                     const std::vector<ScanEvent>& wallet, QSet<QString>& seen,
                                                     bool lastPage)
{
    // `seen` is read and written: a caller passes the same set for each page of one list and an
    // empty one when the list starts again.
    return ScanEventsService::mergeWalletEvents(page, wallet, seen, lastPage);
}

QCoro::Task<std::optional<ActivityAction>> MemberData::rememberedActivityAction()
{
    return loadActivityAction();
}

QCoro::Task<> MemberData::rememberActivityAction(std::optional<ActivityAction> action)
{
    return saveActivityAction(action);
}

// Works with the signed-in user's id, where updateMember() and deleteMember() take the account id.
// `member` is the caller's own map and is changed in place.
QCoro::Task<QString> MemberData::addMember(firestore::Map& member) const
{
    // The fields are filled in before the call returns; the id comes with the write.
    return documentIdOf(FirestoreService::addMember(member, db_, signedInUserId()));
}

QCoro::Task<> MemberData::updateMember(QString memberId, firestore::Map changes) const
{
    // The store and the account id go on as they are, even when null or empty; unlike the reads
    // above, nothing is checked here first.
    return MembershipService::updateMember(std::move(memberId), std::move(changes), db_, accountId());
}

QCoro::Task<> MemberData::deleteMember(QString memberId) const
{
    return MembershipService::deleteMember(std::move(memberId), db_, accountId());
}

QCoro::Task<CreatedPass> MemberData::createPass(DesktopPassRequest request) const
{
    // Without a session the service is called all the same, with no client, and it is the service
    // that deals with that case.
    return PassService::createPass(std::move(request), sessionClient_ ? sessionClient_() : std::nullopt);
}

QCoro::Task<Json> MemberData::createPassFromMemberData(std::optional<qint64> stamps, QString language,
                                                       firestore::Map memberData, bool sendToEmail, bool sendToPhone,
                                                       std::optional<double> points, TemplateRecord templateRecord,
                                                       QString templateId, QString idempotencyKey) const
{
    // The idempotency key is the caller's and goes on unchanged; none is made here. A caller that
    // repeats a request therefore decides itself whether it counts as the same creation, by
    // keeping the key or choosing a new one.
    return PassCreationService::createPassFromMemberData(
        stamps, std::move(language), std::move(memberData), sendToEmail, sendToPhone, points, std::move(templateRecord),
        std::move(templateId), sessionClient_ ? sessionClient_() : std::nullopt, db_, clients_,
        std::move(idempotencyKey));
}

Json MemberData::failedCreation(const QString& error)
{
    return compactFailureResult(error);
}

QCoro::Task<> MemberData::setStamps(QString accountId, firestore::Map pass, firestore::Map owner,
                                    firestore::Map passTemplate, int count) const
{
    StampAccount account{sessionClient_ ? sessionClient_() : std::nullopt, std::move(accountId), db_};
    QCoro::Task<StampApplyResult> setting =
        StampService::applyStampOperation(std::move(account), std::move(pass), std::move(owner),
                                          std::move(passTemplate), QStringLiteral("set"), count, true);
    // The result, with the pass as changed, is dropped. The caller learns that the change went
    // through, or from the exception that it did not, and has to read the pass again to show its
    // new state.
    co_await std::move(setting);
}

QCoro::Task<std::optional<PhoneDelivery>> MemberData::resendPass(MemberRecord member, firestore::Map pass) const
{
    return PassService::resendPass(std::move(member), std::move(pass),
                                   sessionClient_ ? sessionClient_() : std::nullopt);
}

std::optional<QString> MemberData::resendPhone(const MemberRecord& member, const firestore::Map& pass)
{
    return passResendPhone(member, pass);
}

QCoro::Task<bool> MemberData::setPassValidity(QString action, QString passId) const
{
    return CardScanningService::togglePassValidity(std::move(action), std::nullopt,
                                                   sessionClient_ ? sessionClient_() : std::nullopt, std::move(passId));
}

QCoro::Task<bool> MemberData::renewPass(firestore::Map customFields, std::optional<QString> planId, QString passId,
                                        QDateTime expiry) const
{
    return CardScanningService::renewPassWithCustomFields(sessionClient_ ? sessionClient_() : std::nullopt,
                                                          std::move(customFields), std::move(planId), std::move(passId),
                                                          std::move(expiry));
}

QCoro::Task<QDateTime> MemberData::expiryWithPreferences(MembershipPlan plan, QDateTime start) const
{
    // The calculation answers more than the date, so it is awaited here and only `expirationDate`
    // is passed on.
    QCoro::Task<ExpirationWithPreferences> computing =
        calculateExpirationWithUserPreferences(std::move(plan), std::move(start), clients_);
    const ExpirationWithPreferences expiry = co_await std::move(computing);
    co_return expiry.expirationDate;
}

QCoro::Task<std::optional<QString>> MemberData::freezePass(const AppLocalizations* texts, qint64 days, QString passId,
                                                           qint64 startMs) const
{
    // Bundles what the service needs for the update. `texts` is a plain pointer that is not owned
    // here, so the caller must keep it alive until the task has ended.
    PassUpdateAccess access;
    access.db = db_;
    access.clients = clients_;
    // Fetched once for the whole operation; a session that begins later does not change the client
    // already handed over.
    access.client = sessionClient_ ? sessionClient_() : std::nullopt;
    access.texts = texts;
    return PassFreezingService::freezePass(std::move(access), days, std::move(passId), startMs);
}

QCoro::Task<std::optional<QString>> MemberData::unfreezePass(const AppLocalizations* texts, QString passId) const
{
    // Built anew and not kept from freezePass(), so a pass frozen in one session can be unfrozen
    // with the client of another.
    PassUpdateAccess access;
    access.db = db_;
    access.clients = clients_;
    access.client = sessionClient_ ? sessionClient_() : std::nullopt;
    access.texts = texts;
    return PassFreezingService::unfreezePass(std::move(access), std::move(passId));
}

bool MemberData::isCreationResultUnknown(const std::exception& error)
{
    return isPassCreationResultUnknown(error);
}

bool MemberData::isPassFrozen(const firestore::Map& pass)
{
    return PassFreezingService::isPassCurrentlyFrozen(pass);
}

std::optional<QDateTime> MemberData::freezeEndDate(const firestore::Map& pass)
{
    return PassFreezingService::getFreezeEndDate(pass);
}

} // namespace merovin
