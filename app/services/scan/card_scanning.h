#pragma once

#include "app/models/pass_validation_result.h"
#include "app/services/auth/authed_http.h"
#include "app/services/scan/pass_validator.h"

#ifndef Q_MOC_RUN
#include "platform/json/document_value.h"
#endif

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <optional>

namespace merovin {

// Pass updates through the pass API. An owner client (with the account's API key) sends to /api/pass
// on the web host with X-API-Key, a collaborator client to /pass of the app REST API. Failures are logged
// and answered false, except sendPassPatch, which raises "API key not found" and transport errors.
class CardScanningService {
public:
    // One PATCH with `body` as JSON; the response as it came, whatever its status.
    static QCoro::Task<HttpResponse> sendPassPatch(Json body, std::optional<AuthedHttp> client,
                                                   std::optional<QString> apiKey = std::nullopt);

    // Counts one arrival on the server (a time-only membership needs none: true).
    static QCoro::Task<bool> incrementArrivalCount(firestore::Map pass, QString passId,
                                                   std::optional<AuthedHttp> client);
    // The body of that increment: the pass's customFields with membershipArrivals one higher than in
    // `pass`, as text (the whole count, so sending it again changes nothing); none for a time-only
    // membership (after its debug line).
    static std::optional<Json> arrivalIncrementBody(const firestore::Map& pass, const QString& passId);
    // Activates ("activate") or deactivates the pass; true for status 200.
    static QCoro::Task<bool> togglePassValidity(QString action, std::optional<QString> apiKey,
                                                std::optional<AuthedHttp> client, QString passId);
    // Renews with the given custom fields (the pass's whole map, as the server stores it), the plan when
    // given and the new end unless the pass is exempt from dates; true for status 200.
    static QCoro::Task<bool> renewPassWithCustomFields(std::optional<AuthedHttp> client, firestore::Map customFields,
                                                       std::optional<QString> membershipPlanId, QString passId,
                                                       QDateTime validUntil);

    // The validation of a read for the signed-in account; throws "User data not loaded" without one.
    static QCoro::Task<PassValidationResult> handleCardScan(PassValidatorContext context, QString payload,
                                                            std::optional<QString> walletType);

    // The first 160 characters of a body, with "…" when longer.
    static QString bodyHead(const QByteArray& body);
};

// The document values as plain JSON (timestamps as RFC 3339 texts).
Json plainJsonOf(const firestore::Map& map);
Json plainJsonOfValue(const firestore::Value& value);

} // namespace merovin
