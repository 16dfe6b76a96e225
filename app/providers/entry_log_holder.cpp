/*
 * Follows one entry log request through a live feed and turns its answers into list, loading flags
 * and error. Following anew replaces the feed, and a larger window is simply a new feed with a
 * higher limit. Answers from the local cache may be incomplete, so they are weighed differently
 * from the server's.
 */
#include "app/providers/entry_log_holder.h"

#include "app/services/activity/entry_log_feed.h"
#include "app/services/templates/template_scope_store.h"
#include "platform/firebase/firestore/firestore_error.h"

namespace merovin {

EntryLogHolder::EntryLogHolder(firestore::Firestore* db, QObject* parent) : QObject(parent), db_(db)
{
}

EntryLogHolder::~EntryLogHolder() = default;

void EntryLogHolder::follow(const std::optional<EntryLogRequest>& request, bool more)
{
    // Dropped before the state is reset, so the old feed can't write into the new request's state.
    feed_.reset();
    if (more) {
        loadingMore_ = true;
    } else {
        loading_ = true;
        events_.clear();
        hasMore_ = false;
    }
    error_.reset();
    if (db_ == nullptr || !request) {
        stop();
        return;
    }
    // Kept with the callback, so each answer is measured against the limit of its own request.
    const int limit = request->limit;
    feed_ = std::make_unique<EntryLogFeed>(
        *db_, *request, [this, more, limit](const EntryLogWindow& answer) { onAnswer(answer, more, limit); },
        [this](const firestore::FirestoreError& error) { onError(QString::fromUtf8(error.what())); });
    emit changed();
}

QCoro::Task<TemplateScope> EntryLogHolder::storedTemplateScope()
{
    return loadTemplateScope(kActivityTemplateScopeKey);
}

void EntryLogHolder::stop()
{
    feed_.reset();
    loading_ = false;
    loadingMore_ = false;
    emit changed();
}

void EntryLogHolder::onAnswer(const EntryLogWindow& answer, bool more, int limit)
{
    ++answers_;
    // A short cached answer doesn't prove the log ends there. With a limit of 50, 20 cached
    // documents leave hasMore_ as it was, 20 from the server set it false, and 50 from either set
    // it true.
    const bool cacheShort = answer.fromCache && answer.docCount < limit;
    events_ = answer.events;
    if (answer.docCount >= limit) {
        hasMore_ = true;
    } else if (!cacheShort) {
        hasMore_ = false;
    }
    loading_ = false;
    // While a larger window loads, a short cached answer keeps the loading-more state on until a
    // fuller one comes.
    if (!(cacheShort && more)) {
        loadingMore_ = false;
    }
    error_.reset();
    emit changed();
}

void EntryLogHolder::onError(const QString& text)
{
    // The events shown so far stay beside the error.
    loading_ = false;
    loadingMore_ = false;
    error_ = text;
    emit changed();
}

} // namespace merovin
