#pragma once

#include "app/providers/account_source.h"

#include <QPointer>

namespace merovin {

class UserDataProvider;

// The session of the signed-in user's holder as the record stores read it (loading also while a signed-in
// user's data has not started loading); notifies whenever the holder does. Answers none (not loading, no
// error) once the holder is gone.
class UserDataAccountSource final : public AccountSource {
    Q_OBJECT
public:
    explicit UserDataAccountSource(UserDataProvider* provider, QObject* parent = nullptr);

    std::optional<QString> effectiveUserId() const override;
    std::optional<QString> actingAccountId() const override;
    std::optional<QString> signedInUserId() const override;
    bool isLoading() const override;
    QString errorText() const override;

private:
    QPointer<UserDataProvider> provider_;
};

} // namespace merovin
