#pragma once

#include "app/models/test_phone_code.h"
#include "app/services/auth/authed_http.h"
#include "platform/json/document_value.h"
#include "platform/json/json_fwd.h"

#include <QObject>
#include <QStringList>
#include <QtCore/qtmetamacros.h>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace merovin {

// The account's verified test phones and the requests that change them; one holder for the run. The list
// is none until an account answer brought one. Every request fails with TestPhoneException.
class TestPhoneApi : public QObject {
    Q_OBJECT
public:
    // The signed-in user's API client, or none.
    using ClientSource = std::function<std::optional<AuthedHttp>()>;

    explicit TestPhoneApi(ClientSource client, QObject* parent = nullptr);

    const std::optional<QStringList>& phones() const { return phones_; }
    // The list of an account answer's `testMessages` (its text `phones`); nothing changes without the object.
    void adoptTestMessages(const Json& testMessages);
    // The same from the loaded account document, which holds the back end's `testMessages`.
    void adoptAccountData(const firestore::Map& accountData);

    // POST /account/test-phones; `locale` is sent only when not empty.
    QCoro::Task<TestPhoneCode> sendCode(QString phone, std::optional<QString> locale);
    // POST /account/test-phones/verify; gives the verified number.
    QCoro::Task<QString> verifyCode(QString phone, QString code);
    // DELETE /account/test-phones; a number the back end no longer knows counts as removed.
    QCoro::Task<> removePhone(QString phone);

    // "•••• 1234": a number as logs may show it.
    static QString lastFour(const QString& phone);

signals:
    void changed();

private:
    AuthedHttp client() const;
    void replaceFrom(const Json& answer);

    ClientSource client_;
    std::optional<QStringList> phones_;
};

} // namespace merovin
