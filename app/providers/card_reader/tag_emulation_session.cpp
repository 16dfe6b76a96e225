/*
 * Runs a tag emulation as coroutines that share one session and meet in its flags. The start
 * pauses the read loop, enters emulation, writes the link and then polls for the read; a read, a
 * finish or a disposal leads to the same restore, which brings the reader back and resumes the
 * loop it paused. Flags are tested again after waits, since a finish or a disposal can run while
 * another coroutine is suspended.
 */
#include "app/providers/card_reader/tag_emulation_session.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/failed_texts.h"
#include "app/log/log_categories.h"
#include "app/providers/card_reader_provider.h"
#include "app/services/reader/acsvas_service.h"
#include "app/services/reader/kestrune_cli_bridge.h"
#include "app/utils/exception_text.h"
#include "app/utils/friendly_error.h"
#include "platform/async/clock.h"
#include "platform/async/scope_link.h"
#include "platform/async/task_scope.h"
#include "platform/prefs/preferences_store.h"

#include <QDebug>

namespace merovin {

namespace {

using Session = std::shared_ptr<TagEmulationSession>;

constexpr qint64 kRestoreWaitMs = 1000;
// Counted from the end of the restore, which itself waits kRestoreWaitMs: after a read the view
// closes no sooner than 1000 + 1500 = 2500 ms later.
constexpr qint64 kCloseAfterReadMs = 1500;
constexpr qint64 kPollGapMs = 200;

// Takes the session by value so that the coroutine's frame keeps it alive across the waits. It may
// run more than once for a session, as a disposal starts it even after a finish, so the steps that
// must not repeat are guarded by flags cleared here.
QCoro::Task<> exitEmulationAndRestore(Session s)
{
    if (s->emulating) {
        co_await s->bridge->exitEmulationMode();
        s->emulating = false;
    }
    co_await s->clock->sleep(kRestoreWaitMs);
    s->bridge->markForReconfiguration();
    bool refreshed = false;
    std::optional<QString> failure;
    try {
        refreshed = co_await s->bridge->refresh();
    } catch (...) {
        // A cancellation must go on to the caller; treated as a failed refresh, it would let a
        // cancelled task carry on with the reader.
        if (isCancellation(std::current_exception())) {
            throw;
        }
        // Only the text is kept here because C++ allows no co_await in a catch handler; the
        // reinitialize therefore follows after it. A refresh that answers false gets there too,
        // with no failure text.
        failure = exceptionText(std::current_exception());
    }
    if (!refreshed) {
        qCDebug(lcReader).noquote() << (failure
                                            ? "TagEmulationDialog: CLI refresh error: " + *failure +
                                                  ", forcing reinitialize"
                                            : QStringLiteral("TagEmulationDialog: CLI refresh failed after emulation, "
                                                             "forcing reinitialize"));
        co_await s->bridge->forceReinitialize();
    }
    // The loop is resumed only if this session paused it and the provider still exists; the
    // QPointer turns null when the provider is deleted.
    if (s->paused && s->reader) {
        try {
            co_await s->reader->resumeVasPolling();
        } catch (...) {
            if (isCancellation(std::current_exception())) {
                throw;
            }
        }
        // Cleared even when the resume threw, so a later restore of the same session does not
        // resume the loop a second time.
        s->paused = false;
    } else {
        // The loop was not running, so nothing resumes it; the emulation still ended cleanly.
        try {
            std::shared_ptr<Preferences> store = s->preferences;
            if (!store) {
                store = co_await PreferencesStore::open();
            }
            co_await store->setBool(CardReaderProvider::kWasInEmulationKey, false);
        } catch (...) {
            if (isCancellation(std::current_exception())) {
                throw;
            }
        }
    }
}

// Asks for the status with a 200 ms gap after each answer that shows no read, until a read, a
// finish's closing or a disposal ends it through the flags.
QCoro::Task<> pollEmulationStatus(Session s)
{
    while (!s->done && !s->disposed) {
        const std::optional<Json> status = co_await s->bridge->getEmulationStatus();
        // The view may have been disposed during the wait for the status; the disposal then sees
        // to the restore, so this coroutine must not begin another.
        if (s->done || s->disposed) {
            co_return;
        }
        // No status, a status that is no object and an object without "wasRead" all count as not
        // read yet, and the poll goes on.
        if (status && status->is_object() && status->value("wasRead", false)) {
            // Set before the restore so that the view shows the read at once, and a Finish pressed
            // during the restore still closes with true.
            s->done = true;
            s->show();
            co_await exitEmulationAndRestore(s);
            co_await s->clock->sleep(kCloseAfterReadMs);
            s->close(true);
            co_return;
        }
        co_await s->clock->sleep(kPollGapMs);
    }
}

void failStart(const Session& s, const QString& error)
{
    s->error = error;
    s->initializing = false;
    s->show();
}

QCoro::Task<> startEmulation(Session s)
{
    s->starting = true;
    s->initializing = true;
    s->error.reset();
    s->show();
    if (s->reader) {
        // The answer is kept for the restore: true makes it resume the loop, false makes it clear
        // the stored emulation mark instead.
        s->paused = s->reader->pauseVasPolling();
    }
    const ScreenTexts t(nullptr);
    std::optional<QString> thrown;
    try {
        co_await s->bridge->forceAbortAndWait();
        bool entered = co_await s->bridge->enterEmulationMode();
        // One second try: a refused entry leads to a reinitialize and one more entry, and a
        // failure of either is shown. A disposed session skips this and goes on to its restore.
        if (!entered && !s->disposed) {
            const bool restarted = co_await s->bridge->forceReinitialize();
            if (!restarted) {
                failStart(s, texts::failedToInitializeNfcReader(*t));
            } else {
                entered = co_await s->bridge->enterEmulationMode();
                if (!entered) {
                    failStart(s, texts::failedToEnterEmulationMode(*t));
                }
            }
        }
        if (entered) {
            s->emulating = true; // left again by the restore should the write fail or the sheet go
            bool written = false;
            if (!s->disposed) {
                written = co_await s->bridge->writeEmulationUrl(s->url);
            }
            // With the view still there, a failed write leaves emulation at once. If the view
            // went, emulating stays true and the restore below leaves it.
            if (!written && !s->disposed) {
                co_await s->bridge->exitEmulationMode();
                s->emulating = false;
                failStart(s, texts::failedToWriteUrlToTag(*t));
            } else if (written) {
                s->initializing = false;
                s->show();
            }
        }
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            s->starting = false;
            throw;
        }
        thrown = friendlyErrorMessage(std::current_exception());
    }
    if (thrown) {
        failStart(s, texts::nfcError(*t, *thrown));
    }
    // Cleared before disposed is tested: from here on a disposal starts its own restore, while one
    // that came earlier left it to the next lines.
    s->starting = false;
    if (s->disposed) {
        // The sheet went while the reader was being prepared: bring it back now.
        co_await exitEmulationAndRestore(s);
        co_return;
    }
    if (s->emulating && !s->initializing) {
        co_await pollEmulationStatus(s);
    }
}

QCoro::Task<> finishEmulation(Session s)
{
    // A second Finish is ignored, as the first one's restore may still be waiting.
    if (s->finishing) {
        co_return;
    }
    s->finishing = true;
    s->show();
    co_await exitEmulationAndRestore(s);
    s->close(s->done);
}

} // namespace

std::shared_ptr<TagEmulationSession> TagEmulationSession::make(KestruneCliBridge* bridge,
                                                               QPointer<CardReaderProvider> reader, Clock* clock,
                                                               std::shared_ptr<Preferences> preferences, QString url)
{
    auto session = std::make_shared<TagEmulationSession>();
    session->bridge = bridge != nullptr ? bridge : &ACSVasService::bridge();
    session->reader = std::move(reader);
    session->clock = clock != nullptr ? clock : &Clock::instance();
    session->preferences = std::move(preferences);
    session->url = std::move(url);
    return session;
}

// Does nothing once the view is disposed, because the disposal empties onChanged; the coroutines
// can therefore call it without a test.
void TagEmulationSession::show() const
{
    if (onChanged) {
        onChanged();
    }
}

void TagEmulationSession::close(bool answer)
{
    if (closed || !onClose) {
        return;
    }
    // Marked before the call, so a close() made from within the callback returns at once.
    closed = true;
    // The callback may lead to disposeTagEmulation(), which empties onClose; running a copy keeps
    // the function alive until it returns.
    const std::function<void(bool)> closing = onClose;
    closing(answer);
}

void startTagEmulation(std::shared_ptr<TagEmulationSession> session)
{
    TaskScope::application().start([session] { return startEmulation(session); });
}

void finishTagEmulation(std::shared_ptr<TagEmulationSession> session)
{
    TaskScope::application().start([session] { return finishEmulation(session); });
}

void disposeTagEmulation(std::shared_ptr<TagEmulationSession> session)
{
    session->done = true;
    session->disposed = true;
    session->onChanged = nullptr;
    session->onClose = nullptr;
    // While the start is still preparing the reader, a restore here would run against it. The
    // start finds disposed set when it ends and restores then.
    if (!session->starting) {
        TaskScope::application().start([session] { return exitEmulationAndRestore(session); });
    }
}

} // namespace merovin
