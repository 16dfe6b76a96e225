#pragma once

#include "platform/errors/error.h"

#include <QString>
#include <string>

namespace merovin {

class AppLocalizations;

// The English message of a sign-in failure code; unknown codes get the generic text.
QString authErrorMessage(const QString& code);

// The failure of every sign-in operation: a stable code (an identity-service code or one of the sign-in
// flows' own kebab-case codes) and its English message; screens show localizedMessage. The failure code is
// {"auth", <code>}.
class AuthFailure : public Error {
public:
    explicit AuthFailure(QString code);

    const QString& code() const { return code_; }
    const QString& message() const { return message_; }
    // The code's text from the catalogue.
    QString localizedMessage(const AppLocalizations& texts) const;

private:
    QString code_;
    QString message_;
};

} // namespace merovin
