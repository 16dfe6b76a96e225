/*
 * Both setters store the value before emitting changed(), so a directly connected listener already
 * reads the new one.
 */
#include "app/services/templates/template_notifiers.h"

namespace merovin {

void DefaultTemplateIdNotifier::setValue(const std::optional<QString>& value)
{
    if (value_ == value) {
        return;
    }
    value_ = value;
    emit changed();
}

void SavedTemplateSetNotifier::setValue(const QStringList& value)
{
    value_ = value;
    emit changed();
}

} // namespace merovin
