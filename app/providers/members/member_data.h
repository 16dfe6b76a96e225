#pragma once

#include "app/models/activity_action.h"
#include "app/models/desktop_pass_request.h"
#include "app/models/member.h"
#include "app/models/membership_plan.h"
#include "app/models/phone_delivery.h"
#include "app/models/scan_event.h"
#include "app/models/template_record.h"
#include "app/providers/default_template_gate.h"
#include "platform/firebase/documents/snapshots.h"
#include "platform/http/http_message.h"
#include "platform/json/json.h"

#include <QCoroTask>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace merovin::firestore {
class Firestore;
class Query;
} // namespace merovin::firestore

namespace merovin {

class AppLocalizations;
class AuthedHttp;
class CloudClients;
class MembersPager;

// The members pages' reads and writes: members, their passes and activity in the document store, and the
// pass API as the session. Made by the page builder and shared (by pointer) with the dialogs a page opens,
// so a write under way may finish after them. Calls after the run's clients have gone fail with a code.
// One page of a member's activity, and the cursor for the next.
struct MemberActivityPage {
    std::vector<ScanEvent> events;
    std::optional<firestore::DocumentSnapshot> lastDoc;
};

class MemberData {
public:
    // `db` and `clients`: the run's (none: every call fails); `sessionClient`: the session's app REST API
    // client, asked at each call (none: while signed out).
    MemberData(firestore::Firestore* db, std::shared_ptr<CloudClients> clients,
               std::function<std::optional<AuthedHttp>()> sessionClient);
    ~MemberData();

    // The holder a page was handed; fails {"members", "no-client"} when it was handed none.
    static const MemberData& required(const std::shared_ptr<const MemberData>& data);

    // The members list of the members page, owned by `parent`.
    MembersPager* membersPager(QObject* parent) const;
    // Whether the templates of `scope` hold an id (every id counts as held without a store).
    TemplateExists templateInAccount(std::optional<QString> scope) const;

    // Who is signed in, and the account the session works on.
    std::optional<QString> signedInUserId() const;
    std::optional<QString> accountId() const;
    bool hasSessionClient() const;
    // A GET of the app REST API path `path` as the session; fails while signed out.
    QCoro::Task<HttpResponse> sessionGet(QString path) const;

    // The reads of the member pages, of the account `account` the page works on (none: signed out).
    // The member `id`; none when missing, of another account, or refused by the rules (which refuse
    // another account's member).
    QCoro::Task<std::optional<Member>> member(QString id, std::optional<QString> account) const;
    // The member's passes (each with `id`), oldest first.
    QCoro::Task<std::vector<firestore::Map>> passesOf(QString memberId, std::optional<QString> account) const;
    // Every pass of the member, read from the server (a delete checks them all, dated or not).
    QCoro::Task<std::vector<firestore::Map>> allPassesOf(QString memberId, std::optional<QString> account) const;
    // The template `templateId` with `id` set; fails ("Template not found: <id>") when it is missing.
    QCoro::Task<TemplateRecord> passTemplate(QString templateId) const;
    // The same, none when it is missing.
    QCoro::Task<std::optional<TemplateRecord>> findTemplate(QString templateId) const;
    // The template stored as this desk's default; none when there is none.
    QCoro::Task<std::optional<TemplateRecord>> storedDefaultTemplate() const;
    QCoro::Task<std::vector<MembershipPlan>> plans(QString templateId) const;

    // One page of the member's activity of `types` (all: empty) after `after`, and its wallet events.
    static int activityPageSize();
    QCoro::Task<MemberActivityPage> activityPage(QString account, QString memberId, QStringList types,
                                                 std::optional<firestore::DocumentSnapshot> after) const;
    QCoro::Task<std::vector<ScanEvent>> walletEvents(QString account, QString memberId) const;
    // A page with the wallet events that fall within it (all of them on the last page), none twice.
    static std::vector<ScanEvent> mergeWalletEvents(const std::vector<ScanEvent>& page,
                                                    const std::vector<ScanEvent>& wallet, QSet<QString>& seen,
                                                    bool lastPage);
    // The activity filter this desk remembers.
    static QCoro::Task<std::optional<ActivityAction>> rememberedActivityAction();
    static QCoro::Task<> rememberActivityAction(std::optional<ActivityAction> action);

    // Adds the member (userId, the signed-in user, and created filled in, in `member` itself); its new id.
    QCoro::Task<QString> addMember(firestore::Map& member) const;
    QCoro::Task<> updateMember(QString memberId, firestore::Map changes) const;
    QCoro::Task<> deleteMember(QString memberId) const;

    QCoro::Task<CreatedPass> createPass(DesktopPassRequest request) const;
    // Whether a failed createPass got no answer, so that the pass may have been made; its text says so.
    static bool isCreationResultUnknown(const std::exception& error);
    // The compact sheet's creation; answers a result map and never fails.
    QCoro::Task<Json> createPassFromMemberData(std::optional<qint64> stamps, QString language,
                                               firestore::Map memberData, bool sendToEmail, bool sendToPhone,
                                               std::optional<double> points, TemplateRecord templateRecord,
                                               QString templateId, QString idempotencyKey) const;
    // The compact sheet's result map of a failed creation.
    static Json failedCreation(const QString& error);
    // Sets a new pass's stamps to `count` as the account `accountId`.
    QCoro::Task<> setStamps(QString accountId, firestore::Map pass, firestore::Map owner, firestore::Map passTemplate,
                            int count) const;
    QCoro::Task<std::optional<PhoneDelivery>> resendPass(MemberRecord member, firestore::Map pass) const;
    // The phone a resend goes to: the member's, else the pass's customFields.phone.
    static std::optional<QString> resendPhone(const MemberRecord& member, const firestore::Map& pass);
    // "activate" or "deactivate"; true when the API took it.
    QCoro::Task<bool> setPassValidity(QString action, QString passId) const;
    QCoro::Task<bool> renewPass(firestore::Map customFields, std::optional<QString> planId, QString passId,
                                QDateTime expiry) const;
    // The plan's expiry from `start` with the account's end-of-day choice.
    QCoro::Task<QDateTime> expiryWithPreferences(MembershipPlan plan, QDateTime start) const;
    // `texts`: the catalogue of the failure texts, alive until the task ends. The notice for the user when
    // the pass took the new dates but its record here was not written; none when all was saved.
    QCoro::Task<std::optional<QString>> freezePass(const AppLocalizations* texts, qint64 days, QString passId,
                                                   qint64 startMs) const;
    QCoro::Task<std::optional<QString>> unfreezePass(const AppLocalizations* texts, QString passId) const;

    static bool isPassFrozen(const firestore::Map& pass);
    static std::optional<QDateTime> freezeEndDate(const firestore::Map& pass);

private:
    firestore::Query passesQuery(const QString& memberId, const std::optional<QString>& account) const;

    firestore::Firestore* db_;
    std::shared_ptr<CloudClients> clients_;
    std::function<std::optional<AuthedHttp>()> sessionClient_;
};

} // namespace merovin
