#pragma once

#include "platform/errors/error.h"

#include <QString>

namespace merovin {

// A template or file call the server answered with a status of 300 or above.
class TemplateApiException : public Error {
public:
    TemplateApiException(int statusCode, QString body);

    int statusCode() const { return statusCode_; }
    const QString& body() const { return body_; }

private:
    int statusCode_;
    QString body_;
};

// A value of the wrong JSON type where a template design or a file record needs another.
class TemplateFormatError : public Error {
public:
    explicit TemplateFormatError(const std::string& message) : Error({"templates", "format"}, message) {}
};

} // namespace merovin
