#pragma once

#include "app/services/templates/template_notifiers.h"

#include <QCoroTask>

namespace merovin {

// The second key of the default template id (default_template_id) and the in-memory notifier of its
// changes in this run (none at start, whatever is stored). Failures answer false.
class TemplatePreferenceService {
public:
    static inline const QString kKey = QStringLiteral("default_template_id");

    static DefaultTemplateIdNotifier& defaultTemplateIdNotifier();
    static QCoro::Task<bool> setDefaultTemplateId(QString id);
    static QCoro::Task<bool> clearDefaultTemplate();
};

} // namespace merovin
