#pragma once

#include "platform/errors/error.h"
#include "platform/http/http_message.h"

#include <QString>
#include <exception>

namespace merovin {

class AppLocalizations;

// The failure of a test-phone request: the back end's refusal code ("wrong"), "http_<status>" when the
// answer names none, or "unauthenticated" without a signed-in client (status 0).
class TestPhoneException : public Error {
public:
    TestPhoneException(QString code, QString error, int status);

    // The refusal of an answer: its non-empty `code` and its `error` text when the body is a JSON object.
    static TestPhoneException fromResponse(const HttpResponse& response);
    static TestPhoneException unauthenticated();

    const QString& code() const { return code_; }
    const QString& error() const { return error_; }
    int status() const { return status_; }

private:
    QString code_;
    QString error_;
    int status_ = 0;
};

// The user's text for a test-phone failure (any failure that is no TestPhoneException: the generic text).
QString testPhoneErrorText(const AppLocalizations& texts, const std::exception& failure);

} // namespace merovin
