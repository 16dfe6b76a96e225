#pragma once

#include "app/models/place_suggestion.h"
#include "platform/async/clock.h"
#include "platform/async/restartable_scope.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

namespace merovin {

// Address suggestions while the user types: searches 350 ms after the last key for texts over 2 characters
// (trimmed) and shows only the answer of the latest search; a choice or a captured position cancels it.
class LocationSearch : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kQuietMs = 350;
    static constexpr int kMinCharacters = 3;
    using Search = std::function<QCoro::Task<std::vector<PlaceSuggestion>>(QString text)>;

    explicit LocationSearch(Search search, Clock& clock = Clock::instance(), QObject* parent = nullptr);

    // Each key restarts the wait; a short text clears the suggestions at once.
    void setText(const QString& text);
    // Drops the pending search and any answer still on its way, and clears the suggestions.
    void cancel();

    const std::vector<PlaceSuggestion>& suggestions() const { return suggestions_; }
    bool searching() const { return searching_; }

signals:
    void changed();

private:
    void startSearch(QString text);

    Search search_;
    Clock& clock_;
    TimerHandle wait_;
    bool searching_ = false;
    std::vector<PlaceSuggestion> suggestions_;
    TaskScope scope_{this};
    // The running search alone: a newer one, a short text or a cancel supersedes it.
    RestartableScope searchScope_{scope_};
};

} // namespace merovin
