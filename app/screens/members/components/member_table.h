#pragma once

#include "app/models/member_record.h"

#include <QWidget>
#include <functional>

namespace merovin {

class MerovinLoadMore;
class MerovinTable;

// The members page's table: Name, Phone and Created per member (row key "member-row-" and the id, else
// the position), an empty state that says whether a template is selected, and the optional load-more
// footer. Pressing a row hands its record to `onOpen`.
class MemberTable : public QWidget {
    Q_OBJECT
public:
    MemberTable(MemberList members, bool hasTemplate, MerovinLoadMore* loadMore,
                std::function<void(const MemberRecord&)> onOpen, QWidget* parent = nullptr);

    int memberCount() const { return static_cast<int>(members_.size()); }
    // Shows these members in the rows there are, each updated in place; false (nothing changed) when the
    // table shows its empty state or the list is empty, which only a new table shows.
    bool setMembers(MemberList members);

private:
    MemberList members_;
    MerovinTable* table_;
};

// The date a member's `created` shows: epoch milliseconds, a timestamp or a date text.
QString memberCreatedText(const MemberRecord& member);

} // namespace merovin
