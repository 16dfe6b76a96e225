#include "app/services/scan/pass_validator.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;
using test::runTask;

TEST(PassValidatorOffline, AnUnreachableServerGivesNotFoundOnlyFromACacheThatKnowsThePass)
{
    const auto preferences = std::make_shared<MemoryPreferences>();
    PreferencesStore::setInstance(preferences);
    firestore::FirestoreSettings settings;
    settings.baseUrl = QStringLiteral("http://127.0.0.1:1"); // refuses connections
    firestore::Firestore db(settings, []() -> QCoro::Task<std::string> { co_return std::string(); });
    auto validate = [&](const char* payload) {
        PassValidatorContext context;
        context.effectiveUserId = QStringLiteral("acct");
        context.db = &db;
        context.preferences = preferences;
        return runTask(PassValidator::validatePass(QString::fromLatin1(payload), QStringLiteral("acct"),
                                                   std::move(context), std::nullopt));
    };

    for (const char* payload : {"RV-1", "4711"}) {
        SCOPED_TRACE(payload);
        const PassValidationResult unknown = validate(payload);
        EXPECT_FALSE(unknown.isValid);
        EXPECT_EQ(unknown.rejectionReason, PassRejectionReason::databaseError);
    }

    // A pass the local cache holds (a write waiting for the server) is still found.
    runTask(db.collection("passes").doc("p1").set(
        Map{{"userId", "acct"}, {"redemptionValue", "RV-1"}, {"nfcValue", "4711"}, {"created", 1}}));
    for (const char* payload : {"RV-1", "4711"}) {
        SCOPED_TRACE(payload);
        const PassValidationResult known = validate(payload);
        EXPECT_EQ(known.passId, QStringLiteral("p1"));
        EXPECT_NE(known.rejectionReason, PassRejectionReason::databaseError);
        EXPECT_NE(known.rejectionReason, PassRejectionReason::passNotFound);
    }
    PreferencesStore::setInstance(nullptr);
}
