#pragma once

#include "app/models/pass_validation_result.h"

#ifndef Q_MOC_RUN
#include "platform/json/document_value.h"
#endif

#include <QString>
#include <functional>
#include <vector>

namespace merovin {

// A stored value as a date text; throws when it cannot be read.
using PassDateFormatter = std::function<QString(const firestore::Value&)>;

// The design's field items in display order: rows (a list element flattened), header, linkRows.
// Throws Error ("scan", "malformed") when rows or linkRows is present but not a list.
firestore::Array scanTemplateRows(const firestore::Map& passDesign);

// The pass field rows of the merged pass fields: first the fields the template rows name (labelled as the
// template labels them, dates formatted), then the other displayable fields whose value no row shows yet.
std::vector<DetailRow> scanPassFieldDetails(const firestore::Map& passFields, const PassDateFormatter& formatDate,
                                            const firestore::Array& templateRows);

} // namespace merovin
