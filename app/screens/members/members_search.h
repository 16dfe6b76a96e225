#pragma once

#include "app/models/member_record.h"
#include "platform/json/json_fwd.h"
#include "platform/search/search_client.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace merovin {

// The template ids a member query asks for: the first 30.
QStringList membersQueryTemplateIds(const QStringList& ids);

// The search of `query` over the members index: the account's facet, one template by facet, several as one
// OR group.
search::SearchRequest membersSearchState(const QString& query, const QStringList& templateIds,
                                         const std::optional<QString>& accountId);

// A hit as a member record: its attributes with `id` = `objectID` and a text `created` (epoch
// milliseconds in digits, or an ISO-8601 date-time) as a timestamp; an unreadable one stays a text.
MemberRecord memberOfHit(const Json& hit);

} // namespace merovin
