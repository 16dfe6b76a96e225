/*
 * Names the object and counts its initialisations, without reading the user it is given.
 */
#include "app/navigation/hooks/placeholder_holder.h"

namespace merovin {

PlaceholderHolder::PlaceholderHolder(const QString& name, QObject* parent) : QObject(parent)
{
    setObjectName(name);
}

void PlaceholderHolder::initialize(const SignInState&)
{
    ++initializeCount_;
}

} // namespace merovin
