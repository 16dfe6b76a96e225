#include "app/models/enroll_config.h"

namespace merovin {

EnrollConfig EnrollConfig::defaults()
{
    EnrollConfig config;
    config.fields = {
        {EnrollFieldType::name, QStringLiteral("Full name"), true, true},
        {EnrollFieldType::email, QStringLiteral("E-mail"), true, false},
        {EnrollFieldType::tel, QStringLiteral("Phone number"), false, false},
    };
    return config;
}

} // namespace merovin
