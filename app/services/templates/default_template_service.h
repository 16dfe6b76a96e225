#pragma once

#include "app/models/template_record.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace merovin {

// False only when both are non-empty texts that differ.
bool templateSelectionBelongsToUser(const std::optional<QString>& ownerId, const std::optional<QString>& accountId);

// The desk's default template in the preferences (defaultTemplateId, defaultTemplateData,
// hasSelectedDefaultTemplate) and the per-user flag that the template setup was skipped. Storage failures
// of set and clear pass to the caller; the reads answer none for what they cannot read.
class DefaultTemplateService {
public:
    static inline const QString kIdKey = QStringLiteral("defaultTemplateId");
    static inline const QString kDataKey = QStringLiteral("defaultTemplateData");
    static inline const QString kSelectedKey = QStringLiteral("hasSelectedDefaultTemplate");
    static inline const QString kSkippedKey = QStringLiteral("skippedTemplateSetup");

    // Stores the record (made serialisable) as the default; a record without a text id, or one that
    // cannot be encoded, fails before anything is written.
    static QCoro::Task<> setDefaultTemplate(TemplateRecord record);
    static QCoro::Task<std::optional<QString>> getDefaultTemplateId();
    static QCoro::Task<std::optional<TemplateRecord>> getDefaultTemplateData();
    // Removes the default, the second id key and the active set.
    static QCoro::Task<> clearDefaultTemplate();
    // Whether a valid default is stored for `accountId` (any account's when none); a default of another
    // account, or a flag without id or data, is cleared and answers false.
    static QCoro::Task<bool> hasSelectedDefaultTemplate(std::optional<QString> accountId);
    static QCoro::Task<bool> hasSkippedTemplateSetup(std::optional<QString> uid);
    static QCoro::Task<> markTemplateSetupSkipped(std::optional<QString> uid);
};

} // namespace merovin
