#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

// What the record stores read of the signed-in session: the holder of the signed-in user implements it
// and emits changed() whenever any of these values changes.
class AccountSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The account whose business collections the session works on; none while unknown or signed out.
    virtual std::optional<QString> effectiveUserId() const = 0;
    // The account a team member acts for; none when acting in an own account.
    virtual std::optional<QString> actingAccountId() const = 0;
    virtual std::optional<QString> signedInUserId() const = 0;
    virtual bool isLoading() const = 0;
    // The last load failure; empty when none.
    virtual QString errorText() const = 0;

    // The account whose templates are listed: the acting account, else the effective account.
    std::optional<QString> templatesScopeId() const
    {
        const auto acting = actingAccountId();
        return acting ? acting : effectiveUserId();
    }

    // Runs `then` at once when the session is not loading, else once its load has ended (while `context`
    // lives); the returned connection cancels the wait.
    QMetaObject::Connection whenLoaded(QObject* context, std::function<void()> then)
    {
        if (!isLoading()) {
            then();
            return {};
        }
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(this, &AccountSource::changed, context, [this, connection, then = std::move(then)] {
            if (!isLoading()) {
                QObject::disconnect(*connection);
                then();
            }
        });
        return *connection;
    }

signals:
    void changed();
};

// The values of a session set by hand, for tests that drive the stores without signed-in user data.
struct AccountState {
    std::optional<QString> effectiveUserId;
    std::optional<QString> actingAccountId;
    std::optional<QString> signedInUserId;
    bool isLoading = false;
    QString errorText;
};

class SettableAccountSource : public AccountSource {
    Q_OBJECT
public:
    using AccountSource::AccountSource;

    std::optional<QString> effectiveUserId() const override { return state_.effectiveUserId; }
    std::optional<QString> actingAccountId() const override { return state_.actingAccountId; }
    std::optional<QString> signedInUserId() const override { return state_.signedInUserId; }
    bool isLoading() const override { return state_.isLoading; }
    QString errorText() const override { return state_.errorText; }

    const AccountState& state() const { return state_; }
    void setState(const AccountState& state)
    {
        state_ = state;
        emit changed();
    }

private:
    AccountState state_;
};

} // namespace merovin
