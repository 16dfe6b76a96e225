#pragma once

#include "app/models/pass_validation_result.h"
#include "app/models/template_record.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace merovin {

// One candidate template for the template row.
struct TemplateItem {
    QString templateId;
    TemplateRecord templateRecord;
    firestore::Map passDesign;
};

// The template a pass belongs to; active when it is the selected one or among the selected ids.
struct ScanTemplateMatch {
    TemplateRecord templateRecord;
    firestore::Map passDesign;
    bool active = false;
};

// The selected record when its id is the template id, else the first item naming the id; none for no id.
std::optional<ScanTemplateMatch> matchScanTemplate(const QStringList& selectedIds,
                                                   const std::optional<QString>& templateId,
                                                   const TemplateRecord& selectedRecord,
                                                   const firestore::Map& passDesign,
                                                   const std::vector<TemplateItem>& items);

// The row naming the template of an inactive match; none for an active one or a blank name. Throws
// Error ("scan", "malformed") for a name that is neither a text nor none.
std::optional<DetailRow> scanTemplateDetailRow(const ScanTemplateMatch& match, const QString& label);

} // namespace merovin
