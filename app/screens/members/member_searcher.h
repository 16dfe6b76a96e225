#pragma once

#include "platform/async/clock.h"
#include "platform/async/task_scope.h"
#include "platform/search/search_client.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

// One search request state over the hosted search client: ask() sets the text and asks the service 100 ms
// after the last change, for the first page only; each answer goes to `onAnswer`. A failed request changes
// nothing. Destroying the searcher ends its wait and its request: no answer of it arrives afterwards.
class MemberSearcher : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kDebounceMs = 100;

    MemberSearcher(std::shared_ptr<search::SearchClient> client, search::SearchRequest state, Clock& clock,
                   std::function<void(const search::SearchResponse&)> onAnswer, QObject* parent = nullptr);
    ~MemberSearcher() override;

    void ask(const QString& text);
    const search::SearchRequest& state() const { return state_; }

private:
    QCoro::Task<std::optional<search::SearchResponse>> request(search::SearchRequest state);

    std::shared_ptr<search::SearchClient> client_;
    search::SearchRequest state_;
    Clock& clock_;
    std::function<void(const search::SearchResponse&)> onAnswer_;
    TimerHandle debounce_;
    TaskScope scope_{this};
};

} // namespace merovin
