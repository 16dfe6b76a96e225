#pragma once

#include "app/models/template_record.h"
#include "app/providers/plan_expiry.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace merovin::search {
class SearchClient;
}

namespace merovin {

class CardReaderProvider;
class Clock;
class CloudClients;
class GlobalTemplateProvider;
class MemberData;
class MembershipPlansProvider;
class Preferences;
class TemplatesProvider;
class UserDataProvider;

// What the members page and its dialogs use of the rest of the program; absent parts do nothing.
struct MembersScreenServices {
    QPointer<UserDataProvider> user;
    QPointer<GlobalTemplateProvider> selection;
    QPointer<TemplatesProvider> templates;
    QPointer<MembershipPlansProvider> plans;
    QPointer<CardReaderProvider> reader;
    // The run's clients: who is signed in and the session's account.
    std::shared_ptr<CloudClients> clients;
    // A plan's expiry with the account's end-of-day choice; none: the plan's own.
    PlanExpiry planExpiry;
    // The members' reads and writes the pages and dialogs go through; none: they do nothing.
    std::shared_ptr<const MemberData> data;
    std::shared_ptr<search::SearchClient> search;
    Clock* clock = nullptr;                   // none: the process-wide clock
    std::shared_ptr<Preferences> preferences; // none: the process-wide store
    std::function<void(const QString& location)> navigate;
    // Verifies a number a pass was held back for in the test-phone sheet over `over`: the verified
    // number, none when cancelled; none: no such offer.
    std::function<QCoro::Task<std::optional<QString>>(QWidget* over, QString phone, QString title)> verifyTestPhone;
};

} // namespace merovin
