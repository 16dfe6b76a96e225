#pragma once

#include "platform/json/json.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace merovin {

class AuthedHttp;

// Stores a template's sign-up form through the signed-in person's app API client.
class EnrollFormWriter {
public:
    // The person's client; none while signed out.
    using ApiSource = std::function<std::optional<AuthedHttp>()>;

    EnrollFormWriter() = default;
    explicit EnrollFormWriter(ApiSource api);

    // Whether a client is there to save with.
    bool canSave() const;
    // Stores `form` as the template's sign-up form; the failure text to show, none once stored.
    QCoro::Task<std::optional<QString>> save(QString templateId, Json form) const;

private:
    ApiSource api_;
};

} // namespace merovin
