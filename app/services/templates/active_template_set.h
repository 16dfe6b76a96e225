#pragma once

#include "app/services/templates/template_notifiers.h"

#include <QCoroTask>
#include <QStringList>

namespace merovin {

// The desk's stored active template set (preference activeTemplateIds, a JSON array; the first id is the
// default template) and its process-wide notifier. Storage failures are ignored: the notifier holds the
// new set at once.
class ActiveTemplateSet {
public:
    static inline const QString kKey = QStringLiteral("activeTemplateIds");

    static SavedTemplateSetNotifier& saved();
    // The text ids of the stored array in order; empty when absent, malformed or unreadable.
    static QCoro::Task<QStringList> read();
    // read(), published through saved().
    static QCoro::Task<QStringList> initialize();
    // Drops empty and repeated ids, publishes the set at once, then stores it.
    static QCoro::Task<> save(QStringList ids);
    static QCoro::Task<> clear();
};

} // namespace merovin
