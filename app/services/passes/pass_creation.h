#pragma once

#include "app/models/desktop_pass_request.h"
#include "app/models/member_record.h"
#include "app/models/membership_plan.h"
#include "app/models/phone_delivery.h"
#include "app/services/auth/authed_http.h"
#include "platform/json/json_fwd.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <optional>

namespace merovin {

// The e-mail test of a creation body: something, "@", something, ".", something, from the start.
bool isValidPassEmail(const QString& text);
// The phone test: not blank, and at least 8 characters as given.
bool isValidPassPhone(const QString& text);

// Writes the membership keys of the plan's kind and the member's e-mail into the request's maps, then
// answers the creation body, keys in the pass API's order.
Json desktopPassBody(DesktopPassRequest& request);

// The resend body, keys in the API's order: phone, locale ("en" when none), sendToPhone, sendToEmail.
Json passResendBody(const QString& phone, const std::optional<QString>& locale);
// The phone a resend goes to: the member's `phone` when it has one, else the pass's customFields.phone.
std::optional<QString> passResendPhone(const MemberRecord& member, const firestore::Map& pass);

// The new pass's id in an answer: `id`, else `passId`, else the first of `passes`, each only as a text.
std::optional<QString> createdPassIdOf(const QByteArray& body);

// Whether a creation failed without an answer (timed out, or the service out of reach), so that the pass
// may have been made.
bool isPassCreationResultUnknown(const std::exception& error);

// Pass creation of the desktop dialogs: one POST /pass with the account's API key (the app API's
// /pass as the signed-in person for a team member). Failures throw Error with the finished user-facing
// text: "apiKeyMissing" and, for a creation without an answer, passCreateResultUnknown as they are (see
// isPassCreationResultUnknown), every other one wrapped in failedToCreatePassWithError.
class PassService {
public:
    // `client`: the session's pass API client.
    static QCoro::Task<CreatedPass> createPass(DesktopPassRequest request, std::optional<AuthedHttp> client);
    // Texts the pass link again to the member's phone (else the pass's customFields.phone) with POST
    // /pass/<id>/resend; the API's delivery report, none when it gave none.
    static QCoro::Task<std::optional<PhoneDelivery>> resendPass(MemberRecord member, firestore::Map pass,
                                                                std::optional<AuthedHttp> client,
                                                                std::optional<QString> locale = std::nullopt);
};

} // namespace merovin
