/*
 * Waits for typing to pause, sends the search and hands a successful answer to the callback. The
 * timer, the request and the callback run in that order, and a failure ends as an empty optional
 * that the callback does not see.
 */
#include "app/screens/members/member_searcher.h"

#include "app/log/log_categories.h"
#include "app/utils/exception_text.h"

namespace merovin {

MemberSearcher::MemberSearcher(std::shared_ptr<search::SearchClient> client, search::SearchRequest state, Clock& clock,
                               std::function<void(const search::SearchResponse&)> onAnswer, QObject* parent)
    : QObject(parent), client_(std::move(client)), state_(std::move(state)), clock_(clock),
      onAnswer_(std::move(onAnswer))
{
}

MemberSearcher::~MemberSearcher() = default;

void MemberSearcher::ask(const QString& text)
{
    state_.query = text.toStdString();
    state_.page = 0;
    // Assigning the handle replaces the earlier wait: "a" and then "an" 40 ms later give one
    // request, for "an".
    debounce_ = clock_.singleShot(kDebounceMs, [this] {
        // The request works on a copy, so a later ask cannot change it in flight.
        scope_.start([this, state = state_] { return request(state); },
                     [this](std::optional<search::SearchResponse> answer) {
                         if (answer && onAnswer_) {
                             onAnswer_(*answer);
                         }
                     });
    });
}

QCoro::Task<std::optional<search::SearchResponse>> MemberSearcher::request(search::SearchRequest state)
{
    if (!client_) {
        co_return std::nullopt;
    }
    try {
        search::SearchResponse answer = co_await client_->search(std::move(state));
        co_return answer;
    } catch (const std::exception&) {
        qCDebug(lcMembers).noquote() << "MembersScreen: search failed: " + exceptionText(std::current_exception());
        co_return std::nullopt;
    }
}

} // namespace merovin
