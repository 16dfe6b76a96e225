#pragma once

#include "app/models/member_record.h"

#include <QString>
#include <QWidget>
#include <functional>

namespace merovin {

class AppLocalizations;

// The member information grid: phone (dialled on a press, with a copy button), e-mail, created and the
// extra fields, labelled from the enrolment form; two columns from 720 px.
QWidget* buildMemberInfoGrid(const MemberRecord& member, const FormFieldList& enrolFields,
                             const AppLocalizations& texts, std::function<void(const QString&)> onCall,
                             std::function<void(const QString&)> onCopy);

// The text a stored value shows as: integers above 10^12 as a medium date with time, else the value's text.
QString memberInfoValueText(const firestore::Value& value);

} // namespace merovin
