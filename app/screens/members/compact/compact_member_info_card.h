#pragma once

#include "app/models/member_form_fields.h"
#include "app/models/member_record.h"

#include <QUrl>
#include <QWidget>
#include <functional>

namespace merovin {

// The compact info card of a member: phone (with call, text and WhatsApp chat shortcuts), e-mail, created date and the
// other plain fields; none when the member has no row to show.
QWidget* buildCompactMemberInfoCard(const MemberRecord& member, const FormFieldList& enrolFields,
                                    const std::function<void(const QUrl&)>& launch);

} // namespace merovin
