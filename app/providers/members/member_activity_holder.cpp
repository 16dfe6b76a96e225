/*
 * Reads a member's scan events page by page and merges the wallet events into them. startLoad()
 * and loadMore() copy what a read needs into a Read, readPage() runs it without touching the
 * holder, and the callback either records the failure or hands the page to take(). The cursor, the
 * wallet events and the set of events already merged live in paging_ between reads.
 */
#include "app/providers/members/member_activity_holder.h"

#include "app/log/log_categories.h"
#include "app/providers/members/member_data.h"
#include "app/utils/exception_text.h"
#include "platform/errors/error.h"
#include "platform/firebase/firestore/snapshots.h"

#include <QSet>
#include <QStringList>

namespace merovin {

// What a read brought, and what paging keeps between reads.
struct MemberActivityPaging {
    std::vector<ScanEvent> events;
    std::optional<firestore::DocumentSnapshot> cursor;
    // None means not read yet; an empty vector means read, with no wallet events found, and is not
    // fetched again.
    std::optional<std::vector<ScanEvent>> wallet;
    QSet<QString> seen;
    bool withWallet = false;
    bool full = false;
    std::exception_ptr error;
};

namespace {

// Holds copies and a shared pointer, so a read under way does not depend on the holder or on a
// later setQuery().
struct Read {
    std::shared_ptr<const MemberData> data;
    QString account;
    QString memberId;
    QStringList types;
    bool withWallet = false;
    std::optional<firestore::DocumentSnapshot> after;
    std::optional<std::vector<ScanEvent>> wallet;
};

QCoro::Task<MemberActivityPaging> readPage(Read read)
{
    MemberActivityPaging page;
    page.withWallet = read.withWallet;
    try {
        if (!read.data) {
            throw Error({"members", "no-client"}, "No document store client");
        }
        QCoro::Task<MemberActivityPage> paging =
            read.data->activityPage(read.account, read.memberId, read.types, read.after);
        MemberActivityPage found = co_await std::move(paging);
        // Fetched just for the unfiltered list, and once: later pages and reloads get the held
        // events through `read.wallet`.
        if (read.withWallet && !read.wallet) {
            QCoro::Task<std::vector<ScanEvent>> fetching = read.data->walletEvents(read.account, read.memberId);
            std::vector<ScanEvent> wallet = co_await std::move(fetching);
            page.wallet = std::move(wallet);
        }
        // A full page is taken as a sign of more. With a page size of 20, 20 events offer another
        // page, which may turn out empty, while 19 end the list.
        page.full = int(found.events.size()) >= MemberData::activityPageSize();
        // Filled in after both reads, so a failed wallet read drops the whole page and leaves no
        // events without their wallet part.
        page.events = std::move(found.events);
        page.cursor = std::move(found.lastDoc);
    } catch (const std::exception&) {
        page.error = std::current_exception();
    }
    co_return page;
}

} // namespace

MemberActivityHolder::MemberActivityHolder(std::shared_ptr<const MemberData> data, QObject* parent)
    : OneShotHolder(QStringLiteral("MemberActivityHolder"), parent), data_(std::move(data)),
      paging_(std::make_unique<MemberActivityPaging>())
{
}

MemberActivityHolder::~MemberActivityHolder() = default;

void MemberActivityHolder::setQuery(const QString& account, const QString& memberId,
                                    std::optional<ActivityAction> filter)
{
    Query next{account, memberId, filter};
    if (next.account != query_.account || next.memberId != query_.memberId) {
        // A change of filter alone keeps the wallet events, as they depend on the account and the
        // member.
        paging_->wallet.reset();
    }
    // The held cursor still belongs to the previous query, so reload() has to come before the next
    // loadMore().
    query_ = std::move(next);
}

void MemberActivityHolder::loadStarting()
{
    started_ = true;
    // A next page ended by this load does not get to its callback, so its flag is cleared here;
    // left set, it would block every later loadMore().
    loadingMore_ = false;
    moreFailed_ = false;
}

void MemberActivityHolder::startLoad(TaskScope& scope)
{
    Read read{data_,          query_.account, query_.memberId, activityTypesFor(query_.filter).value_or(QStringList()),
              !query_.filter, std::nullopt,   paging_->wallet};
    scope.start([read] { return readPage(read); },
                [this](MemberActivityPaging page) {
                    if (page.error) {
                        qCDebug(lcMembers).noquote() << "Error loading scan events: " + exceptionText(page.error);
                        failed(page.error);
                        return;
                    }
                    take(true, page);
                    landed();
                });
}

void MemberActivityHolder::loadMore()
{
    if (!isReady() || !hasMore_ || loadingMore_ || !paging_->cursor) {
        return;
    }
    loadingMore_ = true;
    moreFailed_ = false;
    notify();
    Read read{data_,          query_.account,  query_.memberId, activityTypesFor(query_.filter).value_or(QStringList()),
              !query_.filter, paging_->cursor, paging_->wallet};
    // A next page belongs to the load it continues: the next reload() ends it.
    loadScope().start([read] { return readPage(read); },
                      [this](MemberActivityPaging page) {
                          loadingMore_ = false;
                          if (page.error) {
                              qCDebug(lcMembers).noquote()
                                  << "Error loading more scan events: " + exceptionText(page.error);
                              // The cursor and hasMore_ are unchanged, so calling loadMore() again
                              // retries the same page.
                              moreFailed_ = true;
                              notify();
                              return;
                          }
                          take(false, page);
                          notify();
                      });
}

void MemberActivityHolder::take(bool firstPage, MemberActivityPaging& page)
{
    if (page.wallet) {
        paging_->wallet = std::move(page.wallet);
    }
    if (firstPage) {
        // Old events stay until the new first page is here. The set must be emptied with them, or
        // wallet events merged into the old list would count as already shown and be missing from
        // the new one.
        paging_->seen.clear();
        events_.clear();
    }
    const bool last = !page.full;
    // The set in `seen` goes from page to page so that no wallet event is merged twice, and `last`
    // tells the merge that no page follows. A filtered read merges an empty list even when wallet
    // events are held.
    const std::vector<ScanEvent> merged = MemberData::mergeWalletEvents(
        page.events, !page.withWallet ? std::vector<ScanEvent>() : paging_->wallet.value_or(std::vector<ScanEvent>()),
        paging_->seen, last);
    events_.insert(events_.end(), merged.begin(), merged.end());
    // A next page without a cursor keeps the previous one; a first page without one clears it, so
    // that paging cannot go on from the list it replaced.
    if (page.cursor) {
        paging_->cursor = std::move(page.cursor);
    } else if (firstPage) {
        paging_->cursor.reset();
    }
    hasMore_ = page.full;
    ++shown_;
}

} // namespace merovin
