#pragma once

#include "app/models/template_record.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class AccountSource;
class GlobalTemplateProvider;
class MembershipPlanPricing;
class MembershipPlansProvider;

// The desk's default template in the preferences: its id and its record.
struct StoredDefaultTemplate {
    QString id;
    TemplateRecord record;
};

// What the membership plans page and its plan sheets use of the rest of the program.
struct MembershipPlansScreenServices {
    MembershipPlansProvider* plans = nullptr;
    GlobalTemplateProvider* selection = nullptr;
    AccountSource* account = nullptr;
    // The account's companies, their payment accounts and the plans' prices on them; none: no companies.
    std::shared_ptr<MembershipPlanPricing> pricing;
    // The account's end-of-day choice; none: off, and a change is not stored.
    std::function<QCoro::Task<bool>()> readEndOfDay;
    std::function<QCoro::Task<>(bool)> writeEndOfDay;
    // The default template in the preferences, none when there is none; none: the page follows the selection.
    std::function<QCoro::Task<std::optional<StoredDefaultTemplate>>()> storedDefaultTemplate;
    // Whether the acting login holds a permission; none: every permission (no team session).
    std::function<bool(const QString& permission)> hasMembershipPermission;
};

} // namespace merovin
