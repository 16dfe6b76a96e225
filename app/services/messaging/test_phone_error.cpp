/*
 * Turns a refused test-phone answer into one exception type, and that exception into a localized
 * sentence. testPhoneErrorText compares the code that fromResponse took from the answer, so a code
 * without a branch there ends in the generic text.
 */
#include "app/services/messaging/test_phone_error.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/invalid_texts.h"
#include "app/l10n/texts/test_texts.h"
#include "app/utils/http_text.h"
#include "platform/json/json.h"

namespace merovin {

namespace {

// Only fills the number into the message; the refusal itself arrives as the code
// "too_many_phones".
constexpr int kMaxTestPhones = 3;

} // namespace

// The base is built before the members, so both texts are still whole when the message is
// formatted and are moved from only afterwards.
TestPhoneException::TestPhoneException(QString code, QString error, int status)
    : Error({"test_phone", code.toStdString()},
            QStringLiteral("TestPhoneException(%1, %2): %3").arg(code).arg(status).arg(error).toStdString()),
      code_(std::move(code)), error_(std::move(error)), status_(status)
{
}

TestPhoneException TestPhoneException::fromResponse(const HttpResponse& response)
{
    QString code;
    QString error;
    const std::optional<Json> body = parseJson(utf8Body(response.body).toUtf8());
    if (body && body->is_object()) {
        code = QString::fromStdString(jsonString(*body, "code", ""));
        error = QString::fromStdString(jsonString(*body, "error", ""));
    }
    // A body that is no JSON object, or one without a code, ends here: status 502 with an HTML
    // page gives "http_502" and an empty error text.
    if (code.isEmpty()) {
        code = QStringLiteral("http_%1").arg(response.status);
    }
    return TestPhoneException(code, error, response.status);
}

TestPhoneException TestPhoneException::unauthenticated()
{
    return TestPhoneException(QStringLiteral("unauthenticated"), QString(), 0);
}

QString testPhoneErrorText(const AppLocalizations& texts, const std::exception& failure)
{
    const auto* refusal = dynamic_cast<const TestPhoneException*>(&failure);
    // An empty code matches no branch below.
    const QString code = refusal ? refusal->code() : QString();
    if (code == u"invalid") {
        return texts::invalidPhoneNumber(texts);
    }
    if (code == u"rate_limited" || code == u"send_failed") {
        return texts::testPhoneCodeNotSent(texts);
    }
    if (code == u"too_many_phones") {
        return texts::testPhoneMaxNumbers(texts, kMaxTestPhones);
    }
    if (code == u"wrong") {
        return texts::testPhoneWrongCode(texts);
    }
    if (code == u"expired" || code == u"missing" || code == u"too_many_attempts") {
        return texts::testPhoneCodeInvalid(texts);
    }
    return texts::somethingWentWrong(texts);
}

} // namespace merovin
