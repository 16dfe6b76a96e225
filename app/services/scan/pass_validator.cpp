/*
 * Decides whether a scanned payload admits its holder, and sets off what follows from that.
 * `validatePass` reads the preferences, may raise the window, awaits `validateFound` and then
 * shows the notification, whose text and colour come back through two reference arguments.
 * `validateFound` looks the pass up in the account, loads its template, and has the rules judged
 * by `judgeAndRecordScan`, which writes the scan event in the same transaction when the rules read
 * scan history. Otherwise the event is logged in the background. Invalidation and arrival counts
 * go through the update relay if there is one, else straight to the API. Cancellation passes
 * through `validatePass`; other failures of `validateFound` become a database-error result.
 */
#include "app/services/scan/pass_validator.h"

#include "app/l10n/app_localizations.h"
#include "app/log/log_categories.h"
#include "app/models/pass_display_fields.h"
#include "app/models/pass_rejection.h"
#include "app/models/template_scope.h"
#include "app/services/merovin_logger.h"
#include "app/services/mobile/device_id_service.h"
#include "app/services/scan/card_scanning.h"
#include "app/services/scan/pass_lookup.h"
#include "app/services/scan/pass_update_relay.h"
#include "app/services/scan/scan_event_fields.h"
#include "app/services/scan/scan_events_service.h"
#include "app/services/scan/scan_logging.h"
#include "app/services/scan/validation_notification.h"
#include "app/services/scan/validity_rules.h"
#include "app/services/templates/template_scope_store.h"
#include "app/utils/exception_text.h"
#include "platform/async/clock.h"
#include "platform/async/scope_link.h"
#include "platform/async/task_scope.h"
#include "platform/errors/error.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/transaction.h"
#include "platform/firebase/firestore/write_builder.h"
#include "platform/json/json.h"
#include "platform/prefs/preferences_store.h"

#include <QCoreApplication>
#include <QDebug>

namespace merovin {

namespace {

using firestore::Map;
using firestore::Value;

void debug(const QString& line)
{
    qCDebug(lcScan).noquote() << line;
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

std::vector<PassHit> hitsOf(const firestore::QuerySnapshot& snapshot)
{
    // Keeps the order of the snapshot, which `byRedemption` relies on when it moves a chosen hit
    // to the front.
    std::vector<PassHit> hits;
    for (const auto& document : snapshot.docs) {
        hits.push_back({QString::fromStdString(document.id()), document.data()});
    }
    return hits;
}

std::optional<QString> templateIdOfPass(const Map& pass)
{
    // A missing field and a null one both mean that the pass names no template.
    const Value* value = pass.find("templateId");
    if (!value || value->isNull()) {
        return std::nullopt;
    }
    return passFieldText(value);
}

TemplateList heldTemplates(const PassValidatorContext& context)
{
    // Returns a list by value; without a source it is empty, and lookups in it find nothing.
    return context.templates ? context.templates() : TemplateList();
}

// The template record of the pass and its design, from the held list (reloaded once when missing).
QCoro::Task<std::pair<TemplateRecord, Map>> passTemplateOf(const Map& pass, const PassValidatorContext& context)
{
    TemplateRecord record;
    Map design;
    // A failure in here doesn't stop the validation: whatever was filled in so far is returned, so
    // the rules may get an empty record and design.
    try {
        const std::optional<QString> id = templateIdOfPass(pass);
        TemplateList held = heldTemplates(context);
        const TemplateRecord* found = templateWithId(held, id);
        if (found) {
            debug(QStringLiteral("PassValidator: Template found in provider cache"));
        } else {
            debug(QStringLiteral("PassValidator: Template not found in provider cache, loading templates..."));
            if (context.reloadTemplates) {
                co_await context.reloadTemplates();
            }
            held = heldTemplates(context);
            found = templateWithId(held, id);
            debug(found ? QStringLiteral("PassValidator: Template found after reload")
                        : QStringLiteral("PassValidator: Template still not found after reload"));
        }
        if (found) {
            // Copied out, because `held` is a local list that ends with this coroutine.
            record = *found;
            design = templatePassDesign(record);
        }
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            throw;
        }
        debug(QStringLiteral("PassValidator: Error getting template from provider: ") +
              exceptionText(std::current_exception()));
    }
    co_return std::make_pair(std::move(record), std::move(design));
}

PassValidationResult failureResult(QString message, PassRejectionReason reason)
{
    PassValidationResult result;
    result.isValid = false;
    result.message = std::move(message);
    result.rejectionReason = reason;
    // A failure of the lookup or of the validation says nothing about the template set, so the
    // result doesn't report the pass as outside it.
    result.inActiveTemplateSet = true;
    return result;
}

// The verdict of a tap's rules and whether its scan event went with it.
struct RecordedVerdict {
    // Holds a full verdict even when `recorded` is false; the caller then has to log the event but
    // must not judge again.
    ValidityOutcome outcome;
    bool recorded = false;
};

// Ends a transaction body whose rules read no scan history, before anything is sent.
struct NoHistoryRead {};

// Judges the rules with the scan history they read (the newest valid scan, today's visits) read inside a
// transaction that also writes the scan event: when another desk records a scan of the same pass in between,
// the commit is refused and the rules judge again with that scan counted, so two taps at once never both use
// an arrival. Rules that read no history send nothing and come back unrecorded. None when no transaction can
// be had, e.g. offline: the caller judges without one and queues the event. The pass's stamp is part of the
// same commit.
// `toldAhead` is told the verdict once its commit has been sent, while the answer is awaited (or before returning,
// when the answer came first).
QCoro::Task<std::optional<RecordedVerdict>> judgeAndRecordScan(firestore::Firestore* db, ValidityInput input,
                                                               ValidityQueries queries, ScanLogEntry entry,
                                                               std::function<void(const ValidityOutcome&)> toldAhead)
{
    auto events = std::make_shared<ScanEventsService>(db);
    // These live outside the transaction body because the body can run more than once. The last
    // run leaves its verdict here for the code after the transaction.
    ValidityOutcome checked;
    bool historyRead = false;
    // The event of a pass that names no holder takes its member record's name: read beside the history, once.
    const std::optional<QString> memberToName = memberIdToName(entry);
    // `naming` is the read while it runs and `memberName` its result. The outer optional of
    // `memberName` says that the read ended, the inner one whether a name was found.
    std::optional<QCoro::Task<std::optional<QString>>> naming;
    std::optional<std::optional<QString>> memberName;
    TimerHandle aheadTimer;
    const auto startNaming = [&] {
        // Starts the read without waiting for it, so it runs while the history query is under way.
        // The two checks keep a second query, or a second run of the body, from starting it again.
        if (memberToName && !naming && !memberName) {
            naming.emplace(memberRecordNameOf(db, *memberToName));
        }
    };
    firestore::Firestore::TransactionBody body = [&](firestore::Transaction& transaction) -> QCoro::Task<> {
        // Cleared for each run, so that the flag tells about this run's rules alone.
        historyRead = false;
        ValidityQueries inTransaction = queries;
        // Both history queries are replaced by reads through the transaction, which ties the
        // commit to what they saw. The daily limit query stays as the caller gave it, and doesn't
        // count as reading history.
        inTransaction.todayValidDeskScans = [events, &transaction, &historyRead,
                                             &startNaming](QString a, QString p) -> QCoro::Task<std::vector<DeskScan>> {
            historyRead = true;
            startNaming();
            const firestore::Query visits = events->todayValidScansQuery(a, p);
            const firestore::QuerySnapshot snapshot = co_await transaction.get(visits);
            co_return ScanEventsService::deskScansOf(snapshot);
        };
        inTransaction.wasScannedRecently = [events, &transaction, &historyRead,
                                            &startNaming](QString a, QString p) -> QCoro::Task<bool> {
            historyRead = true;
            startNaming();
            const firestore::Query newest = events->lastValidScanQuery(a, p);
            const firestore::QuerySnapshot snapshot = co_await transaction.get(newest);
            // The transaction reads just the newest valid scan; whether its time counts as recent
            // is decided by the events service.
            co_return ScanEventsService::isRecentScan(p, ScanEventsService::firstScanTimeOf(snapshot));
        };
        checked = co_await applyValidityRules(input, inTransaction);
        if (!historyRead) {
            // Leaving by exception keeps the transaction from committing. `checked` is already set
            // and is used after the catch below.
            throw NoHistoryRead{};
        }
        // One time for the event and for the pass's stamp, so the two agree.
        const qint64 time = Clock::instance().nowMs();
        if (naming) {
            // The task is moved out before the wait, so `naming` doesn't keep a used task. A later
            // run of the body finds `memberName` set and reuses it.
            QCoro::Task<std::optional<QString>> pending = std::move(*naming);
            naming.reset();
            std::optional<QString> named = co_await std::move(pending);
            memberName = named;
        }
        ScanLogEntry judged = entry;
        // Also set when the read ended without a name, so the entry carries the fact that the
        // member record was looked at.
        if (memberName) {
            judged.memberRecordName = memberName;
        }
        // Overwrites the placeholder verdict the caller put into the entry. A reason left over on
        // a valid outcome is not recorded.
        judged.isValid = checked.valid;
        judged.reason = checked.valid ? std::nullopt : checked.reason;
        firestore::Map event = co_await scanEventOf(std::move(judged), time, db);
        firestore::Write create =
            firestore::makeSetWrite(db->collection("scan_events").doc(entry.eventId.toStdString()).name(), event);
        // The commit is refused if an event with this id exists. The id is drawn once per tap, so
        // a repeated run of the body can't write a second event for it.
        create.currentDocument.exists = false;
        transaction.add(std::move(create));
        // The pass's stamp goes with it, so a commit is never applied twice.
        Map stamp;
        stamp.set("lastScanned", static_cast<int64_t>(time));
        // The server adds the one to its own value, so a count of 4 that another desk has just
        // raised to 5 becomes 6, not 5.
        stamp.set("scanCount", Value::increment(1));
        transaction.update(db->collection("passes").doc(entry.passId.toStdString()), stamp);
        // The commit goes out as this body returns; the verdict is told on the next turn, beside its round trip.
        if (toldAhead) {
            // Captures a copy of the verdict, as a further run of the body may replace `checked`
            // before the timer fires. If the body does run again, `toldAhead` can be called more
            // than once.
            aheadTimer = Clock::instance().singleShot(0, [toldAhead, verdict = checked] { toldAhead(verdict); });
        }
    };
    bool recorded = false;
    try {
        co_await db->runTransaction(std::move(body));
        recorded = true;
        // An answer that beat the verdict's turn still tells it: the last verdict told is the one returned.
        if (aheadTimer.isActive()) {
            aheadTimer.cancel();
            toldAhead(checked);
        }
    } catch (const NoHistoryRead&) {
        recorded = false;
    } catch (const std::exception&) {
        debug(QStringLiteral("PassValidator: Scan history judged without a transaction: ") +
              exceptionText(std::current_exception()));
        // An empty result makes the caller judge with its own queries, outside a transaction.
        co_return std::nullopt;
    }
    RecordedVerdict verdict{std::move(checked), recorded};
    co_return verdict;
}

// The steps after the preferences; throws for the general failure.
QCoro::Task<PassValidationResult> validateFound(QString payload, QString userId, PassValidatorContext& context,
                                                std::optional<QString> walletType, bool invalidateOnScan,
                                                QString& notifiedMessage, bool& notifiedValid)
{
    const AppLocalizations* l10n = context.l10n;
    // Thrown errors from here on reach `validatePass`, which turns them into a database-error
    // result with a notification.
    if (context.db == nullptr) {
        throw Error({"scan", "no-client"}, "no document store for the validation");
    }
    firestore::Firestore& db = *context.db;

    // 3. Payload and account.
    debug(QStringLiteral("PassValidator: Original payload: ") + quoted(payload));
    // The cleaned value is used for the lookup and for the scan event; the raw payload appears in
    // the log alone.
    const QString value = cleanScanPayload(payload);
    QString accountId = userId;
    // The context's account wins over the argument when it isn't empty. With `userId` "u1" and an
    // effective id "u9", the lookup, the event and the updates all go by "u9".
    if (context.effectiveUserId && !context.effectiveUserId->isEmpty()) {
        accountId = *context.effectiveUserId;
        debug(QStringLiteral("PassValidator: Using effectiveUserId from provider: ") + accountId);
    } else {
        debug(QStringLiteral("PassValidator: effectiveUserId is null or empty, using original userId: ") + userId);
    }
    debug(QStringLiteral("PassValidator: Querying passes collection with userId: ") + accountId +
          QStringLiteral(" and redemptionValue: ") + quoted(value));

    // 4. Lookup.
    const QStringList readerOrder = context.readerOrder ? context.readerOrder() : QStringList();
    const std::string account = accountId.toStdString();
    // Looks among at most five passes of the account with this redemption value. When several
    // share it, the reader's template order picks the one that goes first.
    PassHitQuery byRedemption = [&db, account, readerOrder](QString candidate) -> QCoro::Task<std::vector<PassHit>> {
        const auto snapshot = co_await db.collection("passes")
                                  .where("userId", "==", account)
                                  .where("redemptionValue", "==", candidate.toStdString())
                                  .orderBy("created", true)
                                  .limit(5)
                                  .get(firestore::Source::knownOrFail);
        std::vector<PassHit> hits = hitsOf(snapshot);
        if (hits.size() >= 2) {
            std::vector<std::optional<QString>> templateIds;
            for (const PassHit& hit : hits) {
                templateIds.push_back(templateIdOfPass(hit.data));
            }
            const int chosen = pickScanCandidateIndex(templateIds, readerOrder);
            // Moves the chosen hit to the front and keeps the order of the rest: with hits A, B, C
            // and index 2 the list becomes C, A, B. The index must lie within the list.
            std::rotate(hits.begin(), hits.begin() + chosen, hits.begin() + chosen + 1);
        }
        co_return hits;
    };
    // Returns its hits as they come, without the choice by template order that `byRedemption`
    // makes.
    PassHitQuery byNfc = [&db, account](QString candidate) -> QCoro::Task<std::vector<PassHit>> {
        const auto snapshot = co_await db.collection("passes")
                                  .where("userId", "==", account)
                                  .where("nfcValue", "==", candidate.toStdString())
                                  .limit(10)
                                  .get(firestore::Source::knownOrFail);
        co_return hitsOf(snapshot);
    };
    const PassLookup lookup = co_await resolvePassByPayload(value, byNfc, byRedemption);
    debug(QStringLiteral("PassValidator: Lookup found=%1 ambiguous=%2")
              .arg(lookup.hit ? QStringLiteral("true") : QStringLiteral("false"),
                   lookup.ambiguous ? QStringLiteral("true") : QStringLiteral("false")));
    // Ambiguity is just logged here. The refusal itself comes from the check for a missing hit
    // below.
    if (lookup.ambiguous) {
        debug(QStringLiteral("PassValidator: payload ") + quoted(value) +
              QStringLiteral(" is held by different members — refusing"));
    }
    if (!lookup.hit) {
        // 14. Not found.
        debug(QStringLiteral("PassValidator: Pass not found in database"));
        // The notification and the result have separate fallback texts when there are no
        // translations. This path writes no scan event, since there is no pass to attach it to.
        notifiedMessage = l10n ? l10n->passNotFound() : QStringLiteral("Pass not found in the system.");
        co_return failureResult(l10n ? l10n->passNotFound() : QStringLiteral("Pass not found"),
                                PassRejectionReason::passNotFound);
    }

    // 5. Pass read.
    const QString passId = lookup.hit->id;
    const Map pass = lookup.hit->data;
    debug(QStringLiteral("PassValidator: Pass found! Processing..."));
    // A missing or null `isValid` is let through to the rules, but a value of another type, such
    // as the text "true", ends the validation as an error instead of being guessed at.
    const Value* isValid = pass.find("isValid");
    if (isValid && !isValid->isNull() && !isValid->isBoolean()) {
        throw Error({"scan", "malformed"}, "isValid is not a bool");
    }
    // The same check for the member id: missing or null is fine, a number is an error.
    const Value* memberValue = pass.find("memberId");
    if (memberValue && !memberValue->isNull() && !memberValue->isString()) {
        throw Error({"scan", "malformed"}, "memberId is not a text");
    }
    // Blank text counts as no member, yet an accepted id is kept untrimmed: "  " gives none, while
    // " m1" stays " m1".
    std::optional<QString> memberId;
    if (memberValue && memberValue->isString() &&
        !QString::fromStdString(memberValue->asString()).trimmed().isEmpty()) {
        memberId = QString::fromStdString(memberValue->asString());
    }
    // One id for this tap's event, whichever way it is written.
    const QString eventId = QString::fromStdString(firestore::Firestore::newDocumentId());
    // The desk from the context comes first, then the device's own id. If that can't be read, the
    // desk stays empty and the validation goes on.
    QString desk = context.deskId.value_or(QString());
    if (desk.isEmpty()) {
        try {
            QCoro::Task<QString> reading = DeviceIdService::getDeviceId();
            desk = co_await std::move(reading);
        } catch (const std::exception&) {
            debug(QStringLiteral("PassValidator: This desk's id could not be read: ") +
                  exceptionText(std::current_exception()));
        }
    }
    const auto entryOf = [&](bool valid, std::optional<TemplateRecord> record, std::optional<Map> design,
                             std::optional<PassRejectionReason> reason) {
        // The values are given by position, so they must follow the field order of `ScanLogEntry`.
        // The last one, the member record's name, is left open for `judgeAndRecordScan` to fill.
        return ScanLogEntry{accountId,
                            passId,
                            pass,
                            valid,
                            std::move(record),
                            std::move(design),
                            reason,
                            value,
                            walletType,
                            context.locationId,
                            context.locationName,
                            eventId,
                            desk,
                            std::nullopt};
    };
    // For scans that no transaction recorded. The entry is built at once and moved into the task,
    // which runs in the application's scope and so isn't bound to the end of this validation.
    const auto logScan = [&](bool valid, std::optional<TemplateRecord> record, std::optional<Map> design,
                             std::optional<PassRejectionReason> reason) {
        ScanLogEntry entry = entryOf(valid, std::move(record), std::move(design), reason);
        TaskScope::application().start(
            [entry = std::move(entry), store = &db]() mutable { return logSuccessfulScan(std::move(entry), store); });
    };

    // 6. Staff pass.
    if (isScanStaffPass(pass)) {
        debug(QStringLiteral("PassValidator: Employee pass detected - early return"));
        PassValidationResult result;
        result.isValid = true;
        result.details = staffPassRows(pass);
        result.passId = passId;
        result.passData = pass;
        result.memberId = memberId;
        result.inActiveTemplateSet = true;
        const TemplateList held = heldTemplates(context);
        const TemplateRecord* record = templateWithId(held, templateIdOfPass(pass));
        // The record is copied because `held` ends with this block.
        logScan(true, record ? std::optional<TemplateRecord>(*record) : std::nullopt, std::nullopt, std::nullopt);
        notifiedValid = true;
        notifiedMessage = QString();
        co_return result;
    }

    // 7. Template of the pass.
    QCoro::Task<std::pair<TemplateRecord, Map>> reading = passTemplateOf(pass, context);
    std::pair<TemplateRecord, Map> passTemplate = co_await std::move(reading);
    // These refer into `passTemplate`, and `resultOf` below uses them too, so the pair must stay
    // unchanged until the function returns.
    const TemplateRecord& templateRecord = passTemplate.first;
    const Map& passDesign = passTemplate.second;

    // 8. Rules.
    ValidityInput input;
    input.accountId = accountId;
    input.passId = passId;
    input.pass = pass;
    input.templateRecord = templateRecord;
    input.passDesign = passDesign;
    input.readerOrder = readerOrder;
    // Without a source the field keeps its default; a source that has no selection gives an empty
    // record.
    if (context.selectedTemplate) {
        input.selectedTemplate = context.selectedTemplate().value_or(TemplateRecord());
    }
    if (context.selectedTemplateId) {
        input.selectedTemplateId = context.selectedTemplateId();
    }
    input.scope = co_await loadTemplateScope(kValidationTemplateScopeKey);
    // Fetched after the template of the pass was looked up, so the rules see a list that was
    // reloaded on the way.
    input.templates = heldTemplates(context);
    // Fixed here for the rules, even if the transaction body runs several times; the time written
    // to the event is read anew in each run.
    input.nowMs = Clock::instance().nowMs();
    input.desk = desk;
    input.zone = LocalZone::current();
    input.l10n = l10n;
    auto events = std::make_shared<ScanEventsService>(&db);
    ValidityQueries queries;
    // These two queries read outside a transaction. `judgeAndRecordScan` swaps them for its own,
    // so they come into play when the rules are judged without one.
    queries.wasScannedRecently = [events](QString a, QString p) { return events->wasScannedRecently(a, p); };
    queries.todayValidDeskScans = [events](QString a, QString p) -> QCoro::Task<std::vector<DeskScan>> {
        try {
            co_return co_await events->todayValidDeskScansOrThrow(a, p);
        } catch (...) {
            if (isCancellation(std::current_exception())) {
                throw;
            }
            debug(QStringLiteral("Today's scans of the pass could not be read: ") +
                  exceptionText(std::current_exception()));
            // A special exception keeps an unreadable history apart from an empty one. Returning
            // an empty list would tell the rules that the pass had no visits today.
            throw ScanHistoryUnavailable("today's scans of the pass could not be read");
        }
    };
    queries.dailyEntranceLimit =
        [limit = context.dailyEntranceLimit](QString planId) -> QCoro::Task<std::optional<qint64>> {
        // No source for limits means no daily limit, the same answer as for a plan without one.
        if (!limit) {
            co_return std::nullopt;
        }
        const std::optional<qint64> found = co_await limit(std::move(planId));
        co_return found;
    };
    // 11. The result of a verdict.
    const auto resultOf = [&](const ValidityOutcome& outcome) {
        PassValidationResult result;
        result.isValid = outcome.valid;
        result.details = outcome.rows;
        result.rejectionReason = outcome.valid ? std::nullopt : outcome.reason;
        if (result.rejectionReason) {
            result.message = passRejectionMessage(*result.rejectionReason, l10n);
        }
        result.passId = passId;
        // An empty record or design is left out, so the result tells a missing template from one
        // that was found.
        if (!templateRecord.empty()) {
            result.templateRecord = templateRecord;
        }
        if (!passDesign.empty()) {
            result.passTemplate = passDesign;
        }
        result.passData = pass;
        result.memberId = memberId;
        result.inActiveTemplateSet = outcome.inActiveTemplateSet;
        return result;
    };
    std::function<void(const ValidityOutcome&)> judgedAhead;
    // `judgedAhead` stays empty when nobody listens, and `judgeAndRecordScan` then starts no
    // timer.
    if (context.resultAhead) {
        judgedAhead = [resultOf, ahead = context.resultAhead](const ValidityOutcome& outcome) {
            ahead(resultOf(outcome));
        };
    }

    // The verdict that reads the pass's scan history is judged and recorded in one transaction; without one
    // the rules judge on their own reads.
    ScanLogEntry entry =
        entryOf(false, templateRecord.empty() ? std::nullopt : std::optional<TemplateRecord>(templateRecord),
                passDesign.empty() ? std::nullopt : std::optional<Map>(passDesign), std::nullopt);
    // The false verdict in `entry` is a placeholder that is replaced once the rules are judged.
    // `input` and `queries` are passed as copies, because the fallback below needs them again.
    QCoro::Task<std::optional<RecordedVerdict>> recording =
        judgeAndRecordScan(&db, input, queries, std::move(entry), std::move(judgedAhead));
    std::optional<RecordedVerdict> judged = co_await std::move(recording);
    ValidityOutcome outcome;
    bool eventRecorded = false;
    // Three cases: judged and recorded, judged but unrecorded, and not judged at all. The last
    // alone runs the rules here, and both of the latter leave `eventRecorded` false.
    if (judged) {
        outcome = std::move(judged->outcome);
        eventRecorded = judged->recorded;
    } else {
        // An exception from the rules isn't caught here, so it ends the validation as a database
        // error.
        QCoro::Task<ValidityOutcome> judging = applyValidityRules(input, queries);
        outcome = co_await std::move(judging);
    }

    // 9. Message for the notification.
    if (outcome.valid) {
        notifiedMessage = l10n ? l10n->passIsValid() : QStringLiteral("The scanned pass is valid.");
    } else if (outcome.reason) {
        notifiedMessage = passRejectionMessage(*outcome.reason, l10n);
    } else {
        notifiedMessage = l10n ? l10n->passIsInvalid() : QStringLiteral("The scanned pass is invalid or expired.");
    }
    notifiedValid = outcome.valid;

    // 10. Invalidate on scan.
    if (invalidateOnScan) {
        if (context.passUpdates) {
            // Waits in the outbox for the account's credentials when the session has none yet.
            const Value* ownId = pass.find("id");
            // A text `id` inside the pass data wins over the document's id: with document "d1"
            // holding id "p7" the API is sent "p7".
            const QString bodyId = ownId && ownId->isString() ? QString::fromStdString(ownId->asString()) : passId;
            Json body = Json::object();
            body["id"] = bodyId.toStdString();
            body["isValid"] = false;
            // Storing is all that happens here, so the result doesn't wait for the API.
            context.passUpdates->enqueue(accountId, std::move(body));
            debug(QStringLiteral("PassValidator: Pass invalidation queued for the API"));
        } else if (!context.restClient) {
            qCWarning(lcError).noquote()
                << QStringLiteral("Invalidate-on-scan skipped for %1: no credentials in this session").arg(passId);
        } else {
            try {
                const Value* ownId = pass.find("id");
                const QString bodyId = ownId && ownId->isString() ? QString::fromStdString(ownId->asString()) : passId;
                Json body = Json::object();
                body["id"] = bodyId.toStdString();
                body["isValid"] = false;
                QCoro::Task<HttpResponse> patching =
                    CardScanningService::sendPassPatch(std::move(body), context.restClient);
                // Without a relay the request is awaited, so the result comes after the API's
                // answer.
                const HttpResponse response = co_await std::move(patching);
                // A refused or failed invalidation is logged and leaves the verdict as it is;
                // there is no second attempt on this path.
                if (response.status >= 300) {
                    qCWarning(lcError).noquote()
                        << QStringLiteral("Invalidate-on-scan failed for %1: HTTP %2").arg(passId).arg(response.status);
                } else {
                    debug(QStringLiteral("PassValidator: Pass invalidated via API"));
                }
            } catch (...) {
                if (isCancellation(std::current_exception())) {
                    throw;
                }
                qCWarning(lcError).noquote() << QStringLiteral("Invalidate-on-scan failed for %1: %2")
                                                    .arg(passId, exceptionText(std::current_exception()));
            }
        }
    }

    // 11. Result.
    PassValidationResult result = resultOf(outcome);

    // 12. Scan record and arrivals.
    if (!eventRecorded) {
        // Skipped when the transaction already wrote the event, which would otherwise appear
        // twice. The template and reason come from the result, so the log and the caller see the
        // same verdict.
        logScan(outcome.valid, result.templateRecord, result.passTemplate, result.rejectionReason);
    }
    if (outcome.shouldIncrementArrivals) {
        // `pass` is the data as found by the lookup. The client matters when there is no relay;
        // with one, the relay finds its own client for the account.
        PassValidator::incrementArrivalsInBackground(pass, passId, context.restClient, context.passUpdates, accountId);
    }
    co_return result;
}

} // namespace

QCoro::Task<PassValidationResult> PassValidator::validatePass(QString payload, QString userId,
                                                              PassValidatorContext context,
                                                              std::optional<QString> walletType)
{
    // Held until the end, since the notification is handed the same preferences.
    std::shared_ptr<Preferences> preferences = context.preferences;
    if (!preferences) {
        preferences = co_await PreferencesStore::open();
    }
    bool showNotifications = true;
    bool raise = false;
    bool invalidateOnScan = false;
    // If a read throws, the values read before it stay and the later ones keep their defaults. A
    // failure at the second key leaves `showNotifications` as read and `invalidateOnScan` false.
    try {
        showNotifications = preferences->getBool(QStringLiteral("showNotifications")).value_or(true);
        raise = preferences->getBool(QStringLiteral("bringToForeground")).value_or(false);
        invalidateOnScan = preferences->getBool(QStringLiteral("invalidate")).value_or(false);
    } catch (...) {
        // Synchronous: no await in its try.
        debug(QStringLiteral("Error reading user preferences: ") + exceptionText(std::current_exception()));
        // Set back so that a failed read doesn't bring the window forward, even if this value had
        // been read already.
        raise = false;
    }
    if (raise) {
        try {
            // Noted before the raise is awaited, so the note is already in place while the window
            // comes up.
            if (context.noteWindowRaisedByApp) {
                context.noteWindowRaisedByApp();
            }
            if (context.raiseWindow) {
                co_await context.raiseWindow();
            }
        } catch (...) {
            if (isCancellation(std::current_exception())) {
                throw;
            }
            // The window is a side matter: failing to raise it doesn't keep the pass from being
            // judged.
            debug(QStringLiteral("Error bringing window to foreground: ") + exceptionText(std::current_exception()));
        }
    }

    // `validateFound` writes to these two through references, so they are declared out here, where
    // they outlast its suspensions and can be read afterwards.
    QString notifiedMessage;
    bool notifiedValid = false;
    PassValidationResult result;
    try {
        // A named task: the optional argument must not be a temporary across the suspension.
        QCoro::Task<PassValidationResult> validating =
            validateFound(payload, userId, context, walletType, invalidateOnScan, notifiedMessage, notifiedValid);
        result = co_await std::move(validating);
    } catch (...) {
        // A cancelled validation leaves here without a notification or a result.
        if (isCancellation(std::current_exception())) {
            throw;
        }
        const QString error = exceptionText(std::current_exception());
        debug(QStringLiteral("PassValidator: Exception occurred: ") + error);
        const QString message =
            context.l10n ? context.l10n->errorValidatingPass(error) : QStringLiteral("Error validating pass: ") + error;
        result = failureResult(message, PassRejectionReason::databaseError);
        // Overwrites what `validateFound` may have set before it threw, so a notification never
        // announces a valid pass beside an error result.
        notifiedValid = false;
        notifiedMessage = message;
    }
    // Called for every outcome that gets this far; whether to show something is passed on as a
    // flag. The result is returned after this wait, while a listener for the early verdict may
    // have had it sooner.
    QCoro::Task<> notifying = showValidationNotification(showNotifications, notifiedValid, notifiedMessage,
                                                         context.l10n, preferences, context.notifier);
    co_await std::move(notifying);
    co_return result;
}

void PassValidator::incrementArrivalsInBackground(Map pass, QString passId, std::optional<AuthedHttp> client,
                                                  PassUpdateRelay* queue, QString accountId)
{
    // With a relay the body is built and stored right here, without a task. It holds the raised
    // count itself, so a repeated delivery sets the same value again.
    if (queue) {
        // Queued even without credentials: it goes out once the account's session has them.
        debug(QStringLiteral("PassValidator: Starting background arrival increment"));
        // No body means there is nothing to count for this pass, and nothing is queued.
        if (std::optional<Json> body = CardScanningService::arrivalIncrementBody(pass, passId)) {
            queue->enqueue(accountId, *std::move(body));
        }
        // Keeps the direct request below from counting the same arrival a second time.
        return;
    }
    // The coroutine captures nothing and takes its data as parameters, which are kept in its own
    // frame. Captured values would belong to the lambda object and could be gone after the first
    // suspension.
    auto run = [](Map data, QString id, std::optional<AuthedHttp> rest) -> QCoro::Task<> {
        debug(QStringLiteral("PassValidator: Starting background arrival increment"));
        // Without a relay an arrival isn't kept for later: with no client it is logged and left
        // uncounted.
        if (!rest) {
            qCWarning(lcError).noquote()
                << QStringLiteral("Arrival increment skipped for %1: no credentials in this session").arg(id);
            co_return;
        }
        try {
            QCoro::Task<bool> counting =
                CardScanningService::incrementArrivalCount(std::move(data), id, std::move(rest));
            const bool ok = co_await std::move(counting);
            debug(QStringLiteral("PassValidator: Background arrival increment ok=") +
                  (ok ? QStringLiteral("true") : QStringLiteral("false")));
        } catch (...) {
            if (isCancellation(std::current_exception())) {
                throw;
            }
            // The caller has long had its result, so the log is the one place where this failure
            // shows.
            qCWarning(lcError).noquote() << QStringLiteral("Arrival increment failed for %1: %2")
                                                .arg(id, exceptionText(std::current_exception()));
        }
    };
    // The outer lambda owns the data until the scope calls it. It isn't a coroutine itself: it
    // moves the data into the parameters of `run` and returns that task.
    TaskScope::application().start(
        [run, data = std::move(pass), id = std::move(passId), rest = std::move(client)]() mutable {
            return run(std::move(data), std::move(id), std::move(rest));
        });
}

} // namespace merovin
