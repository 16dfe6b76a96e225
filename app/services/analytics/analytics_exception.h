#pragma once

#include "platform/errors/error.h"

#include <QString>

namespace merovin {

// A refused analytics request: the back end's code and message with the HTTP status ("disabled" for 404).
class AnalyticsException : public Error {
public:
    AnalyticsException(QString code, QString error, int status);

    const QString& code() const { return code_; }
    const QString& error() const { return error_; }
    int status() const { return status_; }
    // "AnalyticsException(<code>, <status>): <error>"
    QString text() const;

private:
    QString code_;
    QString error_;
    int status_ = 0;
};

} // namespace merovin
