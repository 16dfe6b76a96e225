/*
 * Shows a list of members as table rows and can swap that list without building a new table. The
 * widget owns the records in `members_`, and the row binder reads them by index each time a row is
 * bound. Because of that, the records and the row count given to the table have to change
 * together, which setMembers takes care of. Taps do not go through `members_`: each bound row
 * carries its own copy of the record.
 */
#include "app/screens/members/components/member_table.h"

#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_table.h"
#include "app/design/widgets/merovin_table_list.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/no_texts.h"
#include "app/l10n/texts/phone_texts.h"
#include "app/utils/date_formatter.h"

#include <QVBoxLayout>

namespace merovin {

// The stored type decides how the value is read, with integers tried first, then timestamps, then
// strings. A missing field or another type leaves `value` default-constructed, and the formatter
// decides what that shows.
QString memberCreatedText(const MemberRecord& member)
{
    const firestore::Value* created = member.find("created");
    DateValue value;
    if (created != nullptr && created->isInteger()) {
        value = static_cast<qint64>(created->asInteger());
    } else if (created != nullptr && created->isTimestamp()) {
        value = TimestampValue{created->asTimestamp().seconds, created->asTimestamp().nanos};
    } else if (created != nullptr && created->isString()) {
        value = QString::fromStdString(created->asString());
    }
    return DateFormatter::formatDateOnly(value);
}

MemberTable::MemberTable(MemberList members, bool hasTemplate, MerovinLoadMore* loadMore,
                         std::function<void(const MemberRecord&)> onOpen, QWidget* parent)
    : QWidget(parent), members_(std::move(members)), table_(nullptr)
{
    setObjectName(QStringLiteral("member-table"));
    const ScreenTexts texts(this);
    MerovinTableOptions options;
    const auto column = [](const QString& label, int flex) {
        MerovinTableColumn spec;
        spec.label = label;
        spec.flex = flex;
        return spec;
    };
    options.columns = {column(texts::name(*texts), 3), column(texts::phone(*texts), 2),
                       column(texts::created(*texts), 1)};
    options.framed = true;
    options.loadMore = loadMore;
    // The parameter was moved into `members_` by the initialiser list, so the count must come from
    // the member and not from `members`.
    options.rowCount = memberCount();
    // A recycled row's cells are rebound in place.
    options.rowBinder = [this, onOpen](int index, MerovinTableRow& row) {
        // Looked up at bind time, so a rebind after setMembers picks up the new record at the same
        // index.
        const MemberRecord& member = members_[static_cast<std::size_t>(index)];
        const QString name = recordText(member, "name").value_or(QStringLiteral("-"));
        const std::optional<QString> id = recordText(member, "id");
        row.key = QStringLiteral("member-row-") + (id ? *id : QString::number(index));
        // The row's existing cell, if there is one, is handed to textCell for reuse; value(n)
        // gives null instead of failing when the row has no cells yet.
        row.cells = {MerovinTable::textCell(row.cells.value(0), name),
                     MerovinTable::textCell(row.cells.value(1),
                                            recordText(member, "phone").value_or(QStringLiteral("-")), std::nullopt,
                                            false, true),
                     MerovinTable::textCell(row.cells.value(2), memberCreatedText(member), std::nullopt, false, true)};
        row.semanticLabel = name;
        // Captures the record by value, so a tap still reports the member the row was bound to,
        // even if `members_` has been replaced since.
        row.onTap = [onOpen, member] {
            if (onOpen) {
                onOpen(member);
            }
        };
    };
    auto* empty = new MerovinEmptyState(MerovinIcon::filled(QStringLiteral("people")),
                                        hasTemplate ? texts::noMembers(*texts) : texts::noTemplateSelected(*texts));
    empty->setObjectName(QStringLiteral("member-table-empty"));
    options.emptyState = empty;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(QMargins());
    table_ = new MerovinTable(options);
    layout->addWidget(table_);
}

bool MemberTable::setMembers(MemberList members)
{
    MerovinTableList* list = table_->list();
    // Tested before anything is moved into `members_`, so a false return leaves the shown rows and
    // their records as they were.
    if (list == nullptr || members.empty()) {
        return false;
    }
    // The records must be in place before rebindRows, since the binder reads `members_` and
    // memberCount() takes the new size from it.
    members_ = std::move(members);
    list->rebindRows(memberCount());
    return true;
}

} // namespace merovin
