/*
 * Turns typed text into place suggestions in two stages, a quiet wait and then a search. setText()
 * cancels both stages before it looks at the new text, and startSearch() runs when the wait ends.
 */
#include "app/providers/location_search.h"

namespace merovin {

LocationSearch::LocationSearch(Search search, Clock& clock, QObject* parent)
    : QObject(parent), search_(std::move(search)), clock_(clock)
{
}

void LocationSearch::setText(const QString& text)
{
    searchScope_.cancel();
    wait_.cancel();
    const QString trimmed = text.trimmed();
    // The trimmed length counts, so " ab " is 2 and too short. changed() is emitted just when
    // there was something to clear.
    if (trimmed.size() < kMinCharacters) {
        const bool hadAny = searching_ || !suggestions_.empty();
        searching_ = false;
        suggestions_.clear();
        if (hadAny) {
            emit changed();
        }
        return;
    }
    wait_ = clock_.singleShot(kQuietMs, [this, trimmed] { startSearch(trimmed); });
}

void LocationSearch::cancel()
{
    searchScope_.cancel();
    wait_.cancel();
    searching_ = false;
    suggestions_.clear();
    emit changed();
}

void LocationSearch::startSearch(QString text)
{
    searching_ = true;
    emit changed();
    // The task holds its own copy of the function.
    Search search = search_;
    searchScope_.restart().start([search, text]() -> QCoro::Task<std::vector<PlaceSuggestion>> { return search(text); },
                                 [this](std::vector<PlaceSuggestion> places) {
                                     searching_ = false;
                                     suggestions_ = std::move(places);
                                     emit changed();
                                 });
}

} // namespace merovin
