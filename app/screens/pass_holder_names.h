#pragma once

#include "app/models/pass_holder.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <functional>
#include <optional>

namespace merovin {

// The holders of the passes that events show without a name, each looked up once in the owner's scope;
// `arrived` runs when one is known, so the owner shows it.
class PassHolderNames {
public:
    using Lookup = std::function<QCoro::Task<PassHolder>(QString passId, QString templateId)>;

    PassHolderNames(TaskScope& scope, std::function<void()> arrived);

    // The pass's holder once known; the first call for a pass starts its look-up (none without `lookup`).
    std::optional<PassHolder> find(const Lookup& lookup, const QString& passId, const QString& templateId);

private:
    TaskScope& scope_;
    std::function<void()> arrived_;
    QHash<QString, std::optional<PassHolder>> holders_;
};

} // namespace merovin
