#pragma once

#include "app/models/member_record.h"
#include "app/models/template_record.h"
#include "app/services/auth/authed_http.h"
#include "platform/json/json_fwd.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

class CloudClients;

// One pass of the compact create sheet, as the pass API takes it.
struct CompactPassRequest {
    std::optional<qint64> collectedStamps;
    std::optional<firestore::Map> customFields;
    QString email;
    QString locale;
    QString memberId;
    QString membershipPlanId;
    QString phone;
    QString redemptionValue;
    bool sendToEmail = false;
    bool sendToPhone = false;
    firestore::Map templateFields;
    QString templateId;
    // Sent as the Idempotency-Key when not empty: kept across a sheet's retries, it makes one pass.
    QString idempotencyKey;
};

// The pass entry and the body of a compact creation, keys in the pass API's order.
Json compactPassData(const CompactPassRequest& request);
Json compactPassPayload(const CompactPassRequest& request);

// The result of an answer: {success true, data, message} for 200 and 201, else {success false, error,
// statusCode} with the answer's `error`, else its `message`, else the request-failed text.
Json compactCreateResult(int status, const QByteArray& body);
// {success false, error} for a failure before or during the request.
Json compactFailureResult(const QString& error);

// The pass fields of a member's data through the template's enrolment form (or, without one, the
// member's own entries), as createPassFromMemberData collects them before the plan's keys.
struct CompactPassFields {
    firestore::Map templateFields;
    firestore::Map customFields;
};
CompactPassFields compactPassFields(const firestore::Map& memberData, const TemplateRecord& templateRecord);

// Pass creation of the compact sheet; answers a result map and never throws. The API key is the
// session's own (a team member's request goes through the app API as the signed-in person).
class PassCreationService {
public:
    // `signedInUser`: none while signed out (answers the not-signed-in failure).
    static QCoro::Task<Json> createPass(CompactPassRequest request, std::optional<AuthedHttp> client,
                                        std::optional<QString> signedInUser);
    // Collects the fields, writes the plan's keys (a plan that no longer exists throws), then createPass;
    // `clients` tell who is signed in, the session's account and its end-of-day choice.
    static QCoro::Task<Json> createPassFromMemberData(std::optional<qint64> collectedStamps, QString language,
                                                      firestore::Map memberData, bool sendToEmail, bool sendToPhone,
                                                      std::optional<double> startingPoints,
                                                      TemplateRecord templateRecord, QString templateId,
                                                      std::optional<AuthedHttp> client, firestore::Firestore* db,
                                                      std::shared_ptr<CloudClients> clients,
                                                      QString idempotencyKey = {});
};

} // namespace merovin
