/*
 * Keeps a list fed by a live query for whichever account the session works on. initialize() and
 * account changes lead, after the session has loaded and a short delay has passed, to load(),
 * which attaches the listener; snapshots then end in delivered() and failures in onError().
 * Callers of one load share pending_, which is set before the listener is attached. A write runs
 * in its caller's scope, while the list follows it for the loading state and hands back the
 * outcome.
 */
#include "app/providers/account_live_list.h"

#include "app/log/log_categories.h"
#include "app/providers/account_source.h"
#include "app/utils/exception_text.h"
#include "platform/async/scope_link.h"
#include "platform/errors/error.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/firestore_error.h"
#include "platform/firebase/firestore/listener_registration.h"
#include "platform/firebase/firestore/query.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>
#include <stdexcept>
#include <string>

Q_LOGGING_CATEGORY(lcLiveList, "merovin.live_list")

namespace merovin {

namespace {

// Pause before an automatic load. resetState() and clear() cancel it, so an account replaced
// within these 300 ms attaches no listener.
constexpr qint64 kLoadDelayMs = 300;
constexpr qint64 kAccountWaitMs = 10'000;

// Carries a write's error as a value from the caller's scope to the list's; failure is null when
// the write succeeded.
struct WriteOutcome {
    std::exception_ptr failure;
};

// Runs a write to its end and hands its error back instead of throwing it.
QCoro::Task<WriteOutcome> settle(std::function<QCoro::Task<>()> work, QString failureLog)
{
    WriteOutcome outcome;
    try {
        co_await work();
    } catch (...) {
        // A cancellation unwinds the write; settleIn hands it back as the caller's.
        if (isCancellation(std::current_exception())) {
            throw;
        }
        qCDebug(lcLiveList).noquote() << failureLog << exceptionText(std::current_exception());
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

// Runs the write in `caller`'s scope; a write that could not start there hands its error back too.
QCoro::Task<WriteOutcome> settleIn(ScopeLink caller, std::function<QCoro::Task<>()> work, QString failureLog)
{
    WriteOutcome outcome;
    try {
        QCoro::Task<WriteOutcome> writing =
            TaskScope::runInScopeOf(caller, [work, failureLog] { return settle(work, failureLog); });
        outcome = co_await std::move(writing);
    } catch (const std::exception&) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

} // namespace

AccountLiveList::AccountLiveList(Options options, firestore::Firestore* db, QObject* parent)
    : QObject(parent), options_(options), db_(db), scope_(QString::fromLatin1(options.name))
{
}

AccountLiveList::~AccountLiveList()
{
    // The subclass part is already destroyed here, so a snapshot callback could no longer reach
    // its overrides; the listener therefore goes before anything else.
    subscription_.reset();
    QObject::disconnect(loadedWait_);
    QObject::disconnect(accountWaitConnection_);
    // What still waits on the list fails on the next turn, outside this destructor, so that nothing after
    // those waits runs on a list that is gone.
    std::vector<Completion<void>> waits = std::move(writes_);
    if (pending_) {
        waits.push_back(*pending_);
    }
    if (accountWait_) {
        waits.push_back(*accountWait_);
    }
    if (!waits.empty() && QCoreApplication::instance() != nullptr) {
        const std::string closed = std::string(options_.name) + " was closed";
        QTimer::singleShot(0, QCoreApplication::instance(), [waits, closed]() mutable {
            const std::exception_ptr error = std::make_exception_ptr(Error({"account_lists", "closed"}, closed));
            for (Completion<void>& wait : waits) {
                wait.fail(error);
            }
        });
    }
}

firestore::Firestore& AccountLiveList::db()
{
    if (db_ == nullptr) {
        throw Error({"account_lists", "no-client"}, "no document store client");
    }
    return *db_;
}

void AccountLiveList::initialize(AccountSource* account)
{
    const auto previous = account_ ? account_->effectiveUserId() : std::nullopt;
    const auto current = account ? account->effectiveUserId() : std::nullopt;
    const bool changedAccount = previous != current;
    account_ = account;
    // A first call with account A sees none become A and resets; repeating it finds A equal to A
    // and does nothing. After clear() the same account starts again, without a reset.
    if (!initialized_ || changedAccount) {
        initialized_ = true;
        if (changedAccount) {
            qCDebug(lcLiveList) << options_.name << "the account changed, starting again";
            resetState();
        }
        waitForUserDataAndInitialize();
    }
    // Connected once. The id is noted so that a changed() which leaves it as it is, such as one
    // for a new error text, restarts nothing.
    if (!listening_ && account) {
        listening_ = true;
        lastSeenId_ = current;
        connect(account, &AccountSource::changed, this, &AccountLiveList::onAccountChanged);
    }
}

void AccountLiveList::onAccountChanged()
{
    if (!account_) {
        return;
    }
    const auto id = account_->effectiveUserId();
    if (id == lastSeenId_) {
        return;
    }
    // From none to A counts as arrived and may keep the list; from A to B, or from A to none,
    // resets it.
    const bool arrived = !lastSeenId_ && id;
    if (!(arrived && options_.keepWhenAccountArrives)) {
        resetState();
    }
    lastSeenId_ = id;
    if (id) {
        waitForUserDataAndInitialize();
    } else {
        qCDebug(lcLiveList) << options_.name << "signed out, keeping the empty list";
    }
}

// May initialize before it returns, because whenLoaded() calls back at once when the session is
// not loading. The earlier wait is cut first, so two changes during one load do not initialize
// twice.
void AccountLiveList::waitForUserDataAndInitialize()
{
    QObject::disconnect(loadedWait_);
    if (!account_) {
        initializeAfterUserData();
        return;
    }
    loadedWait_ = account_->whenLoaded(this, [this] { initializeAfterUserData(); });
}

void AccountLiveList::initializeAfterUserData()
{
    if (account_ && account_->effectiveUserId()) {
        loadDelay_ = Clock::instance().singleShot(kLoadDelayMs, [this] { scope_.start([this] { return load(); }); });
        return;
    }
    setError(accountUnavailableText(account_ ? account_->errorText() : QString()));
    isLoading_ = false;
    clearItems();
    emit changed();
}

// Forgets the old account's load as well: with an unfinished pending_ still set, load() would join
// it instead of querying for the new account.
void AccountLiveList::resetState()
{
    subscription_.reset();
    loadDelay_.cancel();
    clearItems();
    isLoading_ = true;
    setError(std::nullopt);
    pending_.reset();
    emit changed();
}

// The permission flag is rewritten with the message, so a call that leaves it out clears an
// earlier denial.
void AccountLiveList::setError(const std::optional<QString>& message, bool permission)
{
    error_ = message;
    permissionDenied_ = permission;
}

// Gives concurrent loads one shared wait; copies of a Completion stand for the same outcome. The
// account must not be null, which load() checks first. The end of the session's loading and the
// time limit both complete the wait, neither as an error.
Completion<void> AccountLiveList::accountSettled()
{
    if (accountWait_) {
        return *accountWait_;
    }
    const Completion<void> settled;
    accountWait_ = settled;
    accountWaitConnection_ = connect(account_, &AccountSource::changed, this, [this] {
        if (!account_ || !account_->isLoading()) {
            endAccountWait();
        }
    });
    accountWaitLimit_ = Clock::instance().singleShot(kAccountWaitMs, [this] {
        qCDebug(lcLiveList) << options_.name << "the account did not finish loading in time";
        endAccountWait();
    });
    return settled;
}

void AccountLiveList::endAccountWait()
{
    QObject::disconnect(accountWaitConnection_);
    accountWaitLimit_.cancel();
    // Emptied before completing, so that a load woken here which has to wait again gets a fresh
    // wait, not this finished one.
    if (std::optional<Completion<void>> wait = std::exchange(accountWait_, std::nullopt)) {
        wait->complete();
    }
}

QCoro::Task<> AccountLiveList::load()
{
    const auto id = account_ ? account_->effectiveUserId() : std::nullopt;
    if (!id) {
        if (account_ && account_->isLoading()) {
            isLoading_ = true;
            setError(std::nullopt);
            emit changed();
            // Ends with an error once the list is gone, so nothing below runs without it.
            const Completion<void> settled = accountSettled();
            co_await settled.wait();
            // The account is read anew; a session still loading after the 10 seconds leads to
            // another wait.
            co_await load();
            co_return;
        }
        setError(kAuthenticationRequired);
        isLoading_ = false;
        clearItems();
        emit changed();
        co_return;
    }
    // A second caller shares the running load and its error. A finished load does not count, so a
    // later call subscribes again.
    if (pending_ && !pending_->isCompleted()) {
        const Completion<void> shared = *pending_;
        co_await shared.wait();
        co_return;
    }
    const Completion<void> pending;
    pending_ = pending;
    isLoading_ = true;
    setError(std::nullopt);
    loadStarting();
    emit changed();
    try {
        subscription_.reset();
        subscription_ = std::make_unique<firestore::ListenerRegistration>(query(*id).addSnapshotListener(
            [this](const firestore::QuerySnapshot& snapshot) { takeSnapshot(snapshot); },
            [this](const firestore::FirestoreError& error) { onError(error); }, listenOptions()));
    } catch (const std::exception& error) {
        setError(setupErrorText(error));
        isLoading_ = false;
        emit changed();
        // Failing the completion makes the wait below throw the setup error to this caller and to
        // those who joined.
        Completion<void>(pending).fail(std::current_exception());
    }
    co_await pending.wait();
}

QCoro::Task<> AccountLiveList::reload()
{
    // Only a finished load is forgotten; load() joins one that is still running.
    if (pending_ && pending_->isCompleted()) {
        pending_.reset();
    }
    co_await load();
}

// Waits on a completion of its own rather than on the write itself, so the destructor can release
// the caller while the write goes on.
QCoro::Task<> AccountLiveList::write(std::function<QCoro::Task<>()> work, QString failureLog)
{
    isLoading_ = true;
    emit changed();
    const Completion<void> outcome;
    writes_.push_back(outcome);
    // The write runs in the caller's scope, to its end also when the list goes; the loading state follows it
    // only while the list lives.
    auto writing = [caller = ScopeLink::current(), work = std::move(work), failureLog = std::move(failureLog)] {
        return settleIn(caller, work, failureLog);
    };
    scope_.start(writing, [this, outcome](WriteOutcome written) {
        // Taken out first, so that the destructor later fails only writes whose outcome is still
        // open.
        std::erase(writes_, outcome);
        isLoading_ = false;
        emit changed();
        Completion<void> done = outcome;
        if (written.failure) {
            done.fail(written.failure);
        } else {
            done.complete();
        }
    });
    co_await outcome.wait();
}

void AccountLiveList::delivered()
{
    isLoading_ = false;
    setError(std::nullopt);
    emit changed();
    if (pending_) {
        Completion<void>(*pending_).complete();
    }
}

void AccountLiveList::onError(const firestore::FirestoreError& error)
{
    qCDebug(lcLiveList).noquote() << options_.name << "error:" << error.what();
    takeListenError(error);
    isLoading_ = false;
    emit changed();
    if (pending_) {
        Completion<void>(*pending_).fail(std::make_exception_ptr(error));
    }
}

// Unlike resetState(), this ends in a state that is not loading, and the next initialize() starts
// over even for the same account.
void AccountLiveList::clear()
{
    qCDebug(lcLiveList) << options_.name << "cleared";
    subscription_.reset();
    loadDelay_.cancel();
    clearItems();
    isLoading_ = false;
    setError(std::nullopt);
    initialized_ = false;
    emit changed();
}

} // namespace merovin
