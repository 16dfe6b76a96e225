/*
 * Keeps one list of members fed from two sources: a live listener on the first page and single
 * reads for the pages after it. listen() and refresh() subscribe, takeFirstPage() replaces the
 * list, and loadNextPage(), readNextPage() and takeNextPage() add to its end. Both paths share
 * cursor_, hasMore_ and loading_, which decide whether another page may be asked for, so no next
 * page is read before a first snapshot has set the cursor.
 */
#include "app/providers/members/members_pager.h"

#include "app/log/log_categories.h"
#include "app/utils/friendly_error.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/firestore_error.h"
#include "platform/firebase/firestore/listener_registration.h"
#include "platform/firebase/firestore/query.h"

namespace merovin {

MemberRecord memberOfDocument(const firestore::DocumentSnapshot& document)
{
    MemberRecord record = document.data();
    // Set after the fields are copied, so the document's id wins over a stored field named id.
    record.set("id", document.id());
    return record;
}

MembersPager::MembersPager(firestore::Firestore* db, QObject* parent) : QObject(parent), db_(db)
{
}

MembersPager::~MembersPager() = default;

firestore::Query MembersPager::baseQuery() const
{
    // Both paths build on this query, because the cursor has to be used with the same conditions
    // and order it came from.
    firestore::Query query = db_->collection("members")
                                 .where("userId", "==", accountId_.toStdString())
                                 .orderBy("created", true)
                                 .limit(kPageSize);
    if (templateIds_.size() == 1) {
        query = query.where("templateId", "==", templateIds_.front().toStdString());
    } else if (templateIds_.size() > 1) {
        firestore::Array ids;
        for (const QString& id : templateIds_) {
            ids.push_back(id.toStdString());
        }
        query = query.where("templateId", "in", ids);
    }
    return query;
}

void MembersPager::listen(const QString& accountId, const QStringList& templateIds)
{
    accountId_ = accountId;
    templateIds_ = templateIds;
    refresh();
}

void MembersPager::refresh()
{
    cursor_.reset();
    hasMore_ = true;
    loading_ = true;
    error_.reset();
    subscription_.reset();
    emit changed();
    if (db_ == nullptr || accountId_.isEmpty()) {
        // Without a store or an account no snapshot will come, so loading ends here; the members
        // already listed stay.
        loading_ = false;
        emit changed();
        return;
    }
    subscription_ = std::make_unique<firestore::ListenerRegistration>(
        baseQuery().addSnapshotListener([this](const firestore::QuerySnapshot& snapshot) { takeFirstPage(snapshot); },
                                        [this](const firestore::FirestoreError& failure) {
                                            loading_ = false;
                                            error_ = friendlyErrorMessage(failure);
                                            emit changed();
                                        }));
}

void MembersPager::reset()
{
    cursor_.reset();
    hasMore_ = true;
    members_.clear();
    ++generation_;
    emit changed();
}

void MembersPager::takeFirstPage(const firestore::QuerySnapshot& snapshot)
{
    MemberList members;
    for (const firestore::DocumentSnapshot& document : snapshot.docs) {
        members.push_back(memberOfDocument(document));
    }
    cursor_ = snapshot.docs.empty() ? std::nullopt : std::optional(snapshot.docs.back());
    // A full page is taken as a sign of more: 10 documents make hasMore_ true, 7 make it false.
    hasMore_ = snapshot.docs.size() == static_cast<std::size_t>(kPageSize);
    members_ = std::move(members);
    loading_ = false;
    ++generation_;
    emit changed();
    if (onFirstPage) {
        // Called last, with loading_ off and the cursor up to date, so the callback may itself
        // call loadNextPage().
        onFirstPage();
    }
}

void MembersPager::loadNextPage()
{
    if (!hasMore_ || loading_ || !cursor_) {
        return;
    }
    // Raised before the task starts, so that a second call in the meantime returns above.
    loading_ = true;
    emit changed();
    const firestore::Query query = baseQuery().startAfter(*cursor_);
    scope_.start([this, query] { return readNextPage(query); },
                 [this](std::optional<firestore::QuerySnapshot> page) { takeNextPage(page); });
}

QCoro::Task<std::optional<firestore::QuerySnapshot>> MembersPager::readNextPage(firestore::Query query)
{
    try {
        firestore::QuerySnapshot page = co_await query.get();
        co_return page;
    } catch (const std::exception&) {
        const QString text = friendlyErrorMessage(std::current_exception());
        qCDebug(lcMembers).noquote() << "MembersScreen: next page failed: " + text;
        if (onNextPageFailed) {
            // loading_ is still true here, so a loadNextPage() made from this callback does
            // nothing; takeNextPage() clears it afterwards.
            onNextPageFailed(text);
        }
        co_return std::nullopt;
    }
}

void MembersPager::takeNextPage(const std::optional<firestore::QuerySnapshot>& page)
{
    loading_ = false;
    if (page && !page->docs.empty()) {
        cursor_ = page->docs.back();
        hasMore_ = page->docs.size() == static_cast<std::size_t>(kPageSize);
        for (const firestore::DocumentSnapshot& document : page->docs) {
            members_.push_back(memberOfDocument(document));
        }
        ++generation_;
    } else if (page) {
        // Reached when the count is a multiple of the page size: with 20 members the second page
        // is full, and the third read comes back empty and ends paging. A failed read leaves
        // hasMore_ and the cursor alone, so the same page can be asked for again.
        hasMore_ = false;
    }
    emit changed();
}

} // namespace merovin
