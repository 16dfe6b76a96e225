/*
 * Fetches from Firestore the documents and query results that a session load is built from. The
 * functions differ mainly in how they fail. Profile and staff reads pass their last error on, the
 * acting account's document becomes none, and a membership query either throws or becomes an empty
 * list, depending on which of its two functions is called. The first profile read is started
 * separately and delivered through a Completion, so a load can do other work before ownProfile
 * waits for it.
 */
#include "app/providers/user_data_reads.h"

#include "app/log/log_categories.h"
#include "app/providers/user_data_load_rules.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"
#include "platform/async/with_timeout.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/firestore_error.h"

#include <QDebug>

namespace merovin {

using firestore::Map;
using firestore::Value;

namespace {

// Reads with up to four retries on a server that is unreachable or slow: after 500 ms, 1 s, 2 s and 4 s.
template <typename T>
QCoro::Task<T> retryTransient(std::function<QCoro::Task<T>()> action)
{
    // Indexed by attempt. Attempts 0 to 3 may wait here, and a failure of attempt 4 is rethrown
    // before the sleep, so the index stays within the four entries. At worst that is five tries
    // with 7.5 s of waiting between them.
    static const qint64 waits[] = {500, 1000, 2000, 4000};
    for (int attempt = 0;; ++attempt) {
        std::optional<firestore::FirestoreError> transient;
        try {
            co_return co_await action();
        } catch (const firestore::FirestoreError& error) {
            if (attempt >= 4 || (error.code() != "unavailable" && error.code() != "deadline-exceeded")) {
                throw;
            }
            // C++ does not allow co_await inside a catch handler, so the handler ends here and the
            // wait happens below it.
            transient = error;
        }
        co_await Clock::instance().sleep(waits[attempt]);
    }
}

} // namespace

QCoro::Task<firestore::DocumentSnapshot> readProfile(firestore::Firestore* reader, std::string uid)
{
    // The closure holds copies, and retryTransient keeps it in its own coroutine frame, so the
    // captures outlast each suspended read. Calling it again creates a fresh read.
    auto read = [reader, uid]() -> QCoro::Task<firestore::DocumentSnapshot> {
        co_return co_await reader->doc("users/" + uid).get(firestore::Source::serverNoStore);
    };
    co_return co_await retryTransient<firestore::DocumentSnapshot>(read);
}

namespace {

QCoro::Task<> readProfileInto(firestore::Firestore* reader, std::string uid,
                              Completion<firestore::DocumentSnapshot> done)
{
    try {
        done.complete(co_await readProfile(reader, uid));
    } catch (...) {
        // The waiting side gets the error in place of a document, cancellation included.
        // Cancellation is also rethrown so that this task itself ends as cancelled, while other
        // errors stop here because nobody awaits the task.
        done.fail(std::current_exception());
        if (isCancellation(std::current_exception())) {
            throw;
        }
    }
}

} // namespace

void startProfileRead(firestore::Firestore* reader, std::string uid, Completion<firestore::DocumentSnapshot> done)
{
    // The returned task is dropped on purpose: a QCoro task runs from the call onward and goes on
    // without its handle. The result travels through `done`.
    readProfileInto(reader, std::move(uid), std::move(done));
}

QCoro::Task<std::vector<firestore::DocumentSnapshot>> staffRecordsOf(firestore::Firestore* reader, QString email)
{
    firestore::Array variants;
    for (const QString& variant : staffEmailVariants(email)) {
        variants.push_back(Value(variant.toStdString()));
    }
    auto query = [reader, variants]() -> QCoro::Task<firestore::QuerySnapshot> {
        co_return co_await reader->collection("employees")
            .where("email", "in", Value(variants))
            .limit(10)
            .get(firestore::Source::server);
    };
    const firestore::QuerySnapshot found = co_await retryTransient<firestore::QuerySnapshot>(query);
    std::vector<firestore::DocumentSnapshot> records;
    // The query matches any spelling variant, so the hits are checked again against the address.
    // The limit of ten applies before this check, so fewer may remain.
    for (const auto& staff : found.docs) {
        if (staffRecordMatches(staff.data(), email)) {
            records.push_back(staff);
        }
    }
    co_return records;
}

QCoro::Task<std::vector<Map>> readActiveMemberships(firestore::Firestore* db, std::string uid, bool limited)
{
    auto query = [db, uid]() -> QCoro::Task<firestore::QuerySnapshot> {
        co_return co_await db->collection("memberships")
            .where("userId", "==", Value(uid))
            .where("status", "==", Value("active"))
            .get(firestore::Source::server);
    };
    firestore::QuerySnapshot found;
    // Neither branch goes through retryTransient: one failure or timeout ends the read.
    if (limited) {
        found = co_await withTimeout(query(), 5000);
    } else {
        found = co_await query();
    }
    std::vector<Map> memberships;
    for (const auto& doc : found.docs) {
        memberships.push_back(doc.data());
    }
    co_return memberships;
}

QCoro::Task<std::vector<Map>> activeMemberships(firestore::Firestore* db, std::string uid, bool limited)
{
    try {
        QCoro::Task<std::vector<Map>> reading = readActiveMemberships(db, uid, limited);
        co_return co_await std::move(reading);
    } catch (const std::exception&) {
    }
    // Reached after a failure, so a caller cannot tell it from a person without memberships.
    co_return std::vector<Map>();
}

QCoro::Task<firestore::DocumentSnapshot> ownProfile(firestore::Firestore* reader, std::string uid,
                                                    Completion<firestore::DocumentSnapshot> firstRead,
                                                    std::function<bool()> current)
{
    firestore::DocumentSnapshot own = co_await firstRead.wait();
    // Waits at most 4 × 750 ms = 3 s in all, besides the reads themselves. If the document is
    // still missing, the non-existing snapshot is returned, so callers must test exists().
    for (int retry = 0; retry < 4 && current() && !own.exists(); ++retry) {
        co_await Clock::instance().sleep(750);
        own = co_await readProfile(reader, uid);
    }
    co_return own;
}

QCoro::Task<std::optional<Map>> actingAccountDocument(firestore::Firestore* db, std::string accountId)
{
    try {
        auto read = [db, accountId]() -> QCoro::Task<firestore::DocumentSnapshot> {
            co_return co_await db->doc("users/" + accountId).get(firestore::Source::serverNoStore);
        };
        // Retries come first; an error that outlasts them is logged below and ends as none, like a
        // missing document.
        const firestore::DocumentSnapshot account = co_await retryTransient<firestore::DocumentSnapshot>(read);
        if (account.exists()) {
            co_return account.data();
        }
    } catch (const std::exception& error) {
        qCDebug(lcUserData) << "UserDataProvider: acting account document unreadable:" << error.what();
    }
    co_return std::nullopt;
}

} // namespace merovin
