#pragma once

#include "app/models/member_record.h"
#include "platform/async/task_scope.h"
#include "platform/firebase/documents/snapshots.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace merovin::firestore {
class Firestore;
class ListenerRegistration;
class Query;
} // namespace merovin::firestore

namespace merovin {

// The members of an account, newest first, ten at a time: the first page is live, later pages are one-off
// reads after the last member shown. Every snapshot of the first page replaces the whole list (later pages
// drop) and paging restarts behind it. Emits changed() on every change. UI thread.
class MembersPager : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;

    MembersPager(firestore::Firestore* db, QObject* parent = nullptr);
    ~MembersPager() override;

    // (Re)subscribes the first page of `accountId` for these templates (none: no template condition).
    void listen(const QString& accountId, const QStringList& templateIds);
    // Forgets the cursor and subscribes again; the members stay until the next snapshot.
    void refresh();
    // Empties the list and the cursor (a new template set).
    void reset();
    // Reads the page after the cursor; nothing unless there is more, nothing loads and a cursor exists.
    void loadNextPage();

    const MemberList& members() const { return members_; }
    // The account listened to; empty before listen().
    const QString& accountId() const { return accountId_; }
    bool loading() const { return loading_; }
    bool hasMore() const { return hasMore_; }
    const std::optional<QString>& error() const { return error_; }
    // Bumped whenever the list is replaced or grows.
    int generation() const { return generation_; }

    // A failed next page, with its text.
    std::function<void(const QString& error)> onNextPageFailed;
    // Each first-page snapshot, after the list was replaced.
    std::function<void()> onFirstPage;

signals:
    void changed();

private:
    firestore::Query baseQuery() const;
    void takeFirstPage(const firestore::QuerySnapshot& snapshot);
    QCoro::Task<std::optional<firestore::QuerySnapshot>> readNextPage(firestore::Query query);
    void takeNextPage(const std::optional<firestore::QuerySnapshot>& page);

    firestore::Firestore* db_;
    QString accountId_;
    QStringList templateIds_;
    MemberList members_;
    bool loading_ = true;
    bool hasMore_ = true;
    std::optional<QString> error_;
    std::optional<firestore::DocumentSnapshot> cursor_;
    int generation_ = 0;
    std::unique_ptr<firestore::ListenerRegistration> subscription_;
    TaskScope scope_{this};
};

// The record of a member document: its fields with `id`.
MemberRecord memberOfDocument(const firestore::DocumentSnapshot& document);

} // namespace merovin
