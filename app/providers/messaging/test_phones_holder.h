#pragma once

#include "app/models/test_phone_code.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <exception>
#include <optional>

namespace merovin {

class AppLocalizations;
class TestPhoneApi;

// The account's verified test phones as the verifier reads and changes them; changed() follows the list.
class TestPhonesHolder : public QObject {
    Q_OBJECT
public:
    // The api outlives the holder (in the program it is the holder's child).
    explicit TestPhonesHolder(TestPhoneApi* api, QObject* parent = nullptr);

    // None until an account answer brought the list.
    const std::optional<QStringList>& phones() const;

    QCoro::Task<TestPhoneCode> sendCode(QString phone, std::optional<QString> locale);
    // Gives the verified number.
    QCoro::Task<QString> verifyCode(QString phone, QString code);
    QCoro::Task<> removePhone(QString phone);

    // The user's text for a failed request.
    static QString failureText(const AppLocalizations& texts, const std::exception& failure);

    TestPhoneApi* api() const { return api_; }

signals:
    void changed();

private:
    TestPhoneApi* api_ = nullptr;
};

} // namespace merovin
