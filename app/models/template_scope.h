#pragma once

#include "app/models/template_record.h"

#include <QSet>
#include <QStringList>
#include <optional>

namespace merovin {

// Which of the account's templates a feature accepts, measured against the desk's active set.
enum class TemplateScope { all, selected, sameType };
enum class TemplateFamily { loyalty, membership, other };

inline const QString kValidationTemplateScopeKey = QStringLiteral("validationTemplateScope");
inline const QString kActivityTemplateScopeKey = QStringLiteral("activityTemplateScope");

QString templateScopeName(TemplateScope scope);
// The member named `name`; none for any other text.
std::optional<TemplateScope> templateScopeFromName(const QString& name);
// sameType for the activity key, all for every other key.
TemplateScope defaultScopeFor(const QString& key);

// loyalty for type "loyalty" or useStampCollection true, membership for type "generic", else other.
TemplateFamily templateFamily(const TemplateRecord* record);

// The admitted template ids, or none for no restriction (scope all, or an empty active set).
std::optional<QSet<QString>> templatesInScope(TemplateScope scope, const QStringList& activeIds,
                                              const TemplateList& records);
// Whether a template id passes the scope; no id passes only an unrestricted scope.
bool templateAccepted(const std::optional<QString>& templateId, TemplateScope scope, const QStringList& activeIds,
                      const TemplateList& records);

// The records in reader order: those named by `order` first (each once), then the rest in their order;
// records without an id are left out.
TemplateList sortTemplatesByReaderOrder(const TemplateList& records, const QStringList& order);
// The trimmed name, else the trimmed data.name, else the id, else "".
QString readerTemplateName(const TemplateRecord& record);
// The names of the first three ids joined by ", ", with ", …" when there are more.
QString readerTemplateNames(const QStringList& ids, const TemplateList& records);

} // namespace merovin
