#pragma once

#include "app/models/meta_connection.h"
#include "app/services/ai/ai_draft_events.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace merovin {

class AppLocalizations;

// The texts the AI generating views show from the progress seen so far. The designer names the reading
// stage after a website whatever the source; the compact pages name it after their source.
namespace ai_progress {

enum class Variant { designer, compact };

// The reading stage's label for the source.
QString readingLabel(const AppLocalizations& texts, AiDraftSource source);
// The label of a stage type, or none for a type without one.
std::optional<QString> stageLabel(const AppLocalizations& texts, const QString& type, Variant variant,
                                  AiDraftSource source = AiDraftSource::website);
// The detail line of the latest progress event, or none.
std::optional<QString> detailLine(const AppLocalizations& texts, const std::optional<AiDraftProgress>& progress);
// The one-line status: the detail line, else the last stage's label, else the reading label.
QString statusLine(const AppLocalizations& texts, const QStringList& stages,
                   const std::optional<AiDraftProgress>& progress, Variant variant,
                   AiDraftSource source = AiDraftSource::website);
// The designer's labels of the stages passed: every stage but the last that has a label, in order.
QStringList completedLabels(const AppLocalizations& texts, const QStringList& stages);
// The stage list after a progress event: a type repeated right after itself is listed once.
QStringList withStage(QStringList stages, const QString& type);

} // namespace ai_progress

} // namespace merovin
