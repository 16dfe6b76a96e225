/*
 * Uploads a company's PKCS#12 file with its password and turns the answer into a Pkcs12Result.
 * parsePkcs12 checks its input, posts it and passes the answer's result object to
 * Pkcs12Result::fromJson, where a missing or wrongly typed field raises UploadFailure. Standard
 * exceptions from any of these steps meet in one handler, which rethrows them as a single kind of
 * Error with the first one attached.
 */
#include "app/services/companies/certificate_upload.h"

#include "app/log/log_categories.h"
#include "app/models/user_certificate_data.h"
#include "app/utils/exception_text.h"
#include "app/utils/friendly_error.h"
#include "app/utils/http_text.h"
#include "platform/async/scope_link.h"
#include "platform/json/json.h"

#include <QDebug>
#include <stdexcept>

namespace merovin {

namespace {

// A failure of the upload's own rules, told as "Exception: " and its message.
class UploadFailure : public Error {
public:
    // The prefix survives into the final text: an empty file ends up as "Failed to parse PKCS#12:
    // Exception: Certificate data is empty".
    explicit UploadFailure(const QString& message)
        : Error({"certificates", "upload-failed"}, UserText{("Exception: " + message).toStdString()})
    {
    }
};

// The back end's answer is not what an upload answers.
[[noreturn]] void unreadableAnswer(const QString& what)
{
    throw UploadFailure(QStringLiteral("Error parsing PKCS#12 response: ") + what);
}

QString requiredText(const Json& object, const char* key)
{
    // Tests for an object first because the chain's elements arrive here unchecked. An empty text
    // passes; only a missing key or another kind fails.
    if (!object.is_object() || !object.contains(key) || !object[key].is_string()) {
        unreadableAnswer(QLatin1String(key) + QStringLiteral(" is missing or not a text"));
    }
    return QString::fromStdString(object[key].get<std::string>());
}

std::optional<QString> optionalText(const Json& object, const char* key)
{
    // Absent and null both mean none, while a value of another kind fails the whole answer. The
    // caller must already know that it passes an object.
    if (!object.contains(key) || object[key].is_null()) {
        return std::nullopt;
    }
    if (!object[key].is_string()) {
        unreadableAnswer(QLatin1String(key) + QStringLiteral(" is not a text"));
    }
    return QString::fromStdString(object[key].get<std::string>());
}

} // namespace

Pkcs12Result Pkcs12Result::fromJson(const Json& json)
{
    if (!json.is_object() || !json.contains("certificate_details") || !json["certificate_details"].is_object()) {
        unreadableAnswer(QStringLiteral("certificate_details is missing or not an object"));
    }
    const Json& details = json["certificate_details"];
    Pkcs12Result result;
    result.details.subject = requiredText(details, "subject");
    result.details.issuer = requiredText(details, "issuer");
    result.details.serialNumber = requiredText(details, "serial_number");
    result.details.validFrom = requiredText(details, "valid_from");
    result.details.validTo = requiredText(details, "valid_to");
    // Checked for its kind only; the key is not kept.
    static_cast<void>(optionalText(json, "private_key_pem"));
    result.mainCertificatePem = optionalText(json, "main_certificate_pem");
    // A missing or null chain is accepted and adds nothing to chainLength.
    if (json.contains("additional_certificates") && !json["additional_certificates"].is_null()) {
        const Json& chain = json["additional_certificates"];
        if (!chain.is_array()) {
            unreadableAnswer(QStringLiteral("additional_certificates is not a list"));
        }
        // The elements are checked and counted but not kept: three well-formed certificates add 3,
        // and one without a pem fails the whole result.
        for (const Json& certificate : chain) {
            requiredText(certificate, "subject");
            requiredText(certificate, "issuer");
            requiredText(certificate, "pem");
            ++result.chainLength;
        }
    }
    return result;
}

// The parameters are taken by value, so they stay valid in the coroutine while the request is
// under way.
QCoro::Task<Pkcs12Result> parsePkcs12(AuthedHttp api, QByteArray bytes, QString password, QString companyId)
{
    try {
        // Both checks come before the request, so empty data or a missing company sends nothing.
        if (bytes.isEmpty()) {
            throw UploadFailure(QStringLiteral("Certificate data is empty"));
        }
        if (companyId.isEmpty()) {
            throw UploadFailure(QStringLiteral("A company is required to upload a certificate"));
        }
        qCDebug(lcCompanies).noquote() << "Uploading" << bytes.size() << "bytes for company" << companyId << "...";
        Json body = Json::object();
        body["p12Base64"] = bytes.toBase64().toStdString();
        body["password"] = password.toStdString();
        const QString path =
            AuthedHttp::pathOf({QStringLiteral("company"), companyId, QStringLiteral("fiscalization")});
        QCoro::Task<HttpResponse> posting = api.post(path, std::move(body));
        const HttpResponse response = co_await std::move(posting);
        qCDebug(lcCompanies).noquote() << "Certificate upload response:" << response.status;
        const std::optional<Json> json = response.jsonBody();
        // Anything but an object becomes an empty one, so the lookups below need no further check
        // and such an answer counts as no success.
        const Json answer = json && json->is_object() ? *json : Json::object();
        const bool success =
            answer.contains("success") && answer["success"].is_boolean() && answer["success"].get<bool>();
        // Both conditions are needed. A 200 whose success is false or missing goes on to the
        // failure below and reads "HTTP 200: " with the detail; so does a 201 with success true,
        // under its own number.
        if (response.status == 200 && success) {
            if (!answer.contains("result") || !answer["result"].is_object()) {
                throw UploadFailure(QStringLiteral("Unexpected response from the certificate upload"));
            }
            const Json& result = answer["result"];
            // The flag only goes to the log; the result is decoded in the same way whether it is
            // true or false.
            const bool saved = result.contains("saved_to_firestore") && result["saved_to_firestore"].is_boolean() &&
                               result["saved_to_firestore"].get<bool>();
            qCDebug(lcCompanies) << "Certificate saved to Firestore:" << saved;
            co_return Pkcs12Result::fromJson(result);
        }
        const std::optional<std::string> error = jsonString(answer, "error");
        // The server's error text is preferred, cut to the excerpt limit. A 502 with an HTML page
        // has none, so its detail is an excerpt of the body.
        const QString detail =
            error ? QString::fromStdString(*error).left(kBodyExcerptLimit) : bodyExcerpt(response.body);
        throw UploadFailure(QStringLiteral("HTTP %1: %2").arg(response.status).arg(detail));
    } catch (const std::exception& error) {
        const std::exception_ptr caught = std::current_exception();
        qCDebug(lcCompanies).noquote() << "Certificate upload error:" << exceptionText(caught);
        // The upload's own failures read as they were raised; any other as the user's text of it.
        const auto* raised = dynamic_cast<const Error*>(&error);
        // An Error without a user text takes the friendly wording too, as does a standard
        // exception that is not an Error.
        const QString shown =
            raised && raised->userText() ? QString::fromStdString(*raised->userText()) : friendlyErrorMessage(error);
        // The caught exception goes along as the cause, so the original failure remains available
        // behind the text shown.
        throw Error({"certificates", "upload-failed"}, UserText{("Failed to parse PKCS#12: " + shown).toStdString()},
                    caught);
    }
}

} // namespace merovin
