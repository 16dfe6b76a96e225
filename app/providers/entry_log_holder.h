#pragma once

#include "app/models/entry_log_request.h"
#include "app/models/scan_event.h"
#include "app/models/template_scope.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace merovin::firestore {
class Firestore;
} // namespace merovin::firestore

namespace merovin {

class EntryLogFeed;

// The live entry log of one request at a time: its events newest first, whether a larger window would show
// more, and the last error's text. follow() replaces what it followed; only the new request's answers land.
// Every change notifies changed(). UI thread.
class EntryLogHolder : public QObject {
    Q_OBJECT
public:
    // `db` may be null: nothing is ever followed.
    explicit EntryLogHolder(firestore::Firestore* db, QObject* parent = nullptr);
    ~EntryLogHolder() override;

    // Follows `request` from now on; none (no account) follows nothing and is not loading. `more`: the same
    // request with a larger limit, whose events stay shown while it loads; else the events are cleared.
    void follow(const std::optional<EntryLogRequest>& request, bool more);

    bool loading() const { return loading_; }
    bool loadingMore() const { return loadingMore_; }
    bool hasMore() const { return hasMore_; }
    const std::vector<ScanEvent>& events() const { return events_; }
    const std::optional<QString>& error() const { return error_; }
    // Answers taken so far.
    int answers() const { return answers_; }

    // The activity template scope the person stored; its default when none.
    static QCoro::Task<TemplateScope> storedTemplateScope();

signals:
    void changed();

private:
    void stop();
    void onAnswer(const EntryLogWindow& answer, bool more, int limit);
    void onError(const QString& text);

    firestore::Firestore* db_ = nullptr;
    std::unique_ptr<EntryLogFeed> feed_;
    std::vector<ScanEvent> events_;
    bool loading_ = true;
    bool loadingMore_ = false;
    bool hasMore_ = false;
    std::optional<QString> error_;
    int answers_ = 0;
};

} // namespace merovin
