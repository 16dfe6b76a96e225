#pragma once

#include "app/models/template_record.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace merovin::firestore {
class Firestore;
}
namespace merovin::search {
class SearchClient;
}

namespace merovin {

class CardReaderProvider;
class Clock;
class CloudClients;
class GlobalTemplateProvider;
class MembershipPlansProvider;
class Preferences;
class TemplatesProvider;
class TestPhoneApi;
class UserDataProvider;

// What the members page and its dialogs use of the rest of the program; absent parts do nothing.
struct MembersScreenServices {
    QPointer<UserDataProvider> user;
    QPointer<GlobalTemplateProvider> selection;
    QPointer<TemplatesProvider> templates;
    QPointer<MembershipPlansProvider> plans;
    QPointer<CardReaderProvider> reader;
    firestore::Firestore* db = nullptr;
    // The run's clients: who is signed in and the session's account.
    std::shared_ptr<CloudClients> clients;
    std::shared_ptr<search::SearchClient> search;
    Clock* clock = nullptr;                   // none: the process-wide clock
    std::shared_ptr<Preferences> preferences; // none: the process-wide store
    std::function<void(const QString& location)> navigate;
    // The run's test phones, for verifying a number a pass was held back for; none: no such offer.
    QPointer<TestPhoneApi> testPhones;
    // The template stored as this desk's default, for a dialog opened with none selected; none: no fallback.
    std::function<QCoro::Task<std::optional<TemplateRecord>>()> storedDefaultTemplate;
};

} // namespace merovin
