#pragma once

#ifndef Q_MOC_RUN
#include "platform/json/document_value.h"
#endif

#include <QString>
#include <utility>
#include <vector>

namespace merovin {

// The changes of the compact member edit: each typed field (id, text) trimmed when not empty; a field
// cleared of a stored value is sent as an empty text, so the old value goes; an empty field that held
// nothing is left out.
firestore::Map compactMemberChanges(const firestore::Map& member,
                                    const std::vector<std::pair<QString, QString>>& fields);

} // namespace merovin
