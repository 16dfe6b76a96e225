/*
 * Passes requests for test phones on to the api and repeats its change signal, so that users of
 * the holder need not know the api. It keeps no list of its own: phones() reads the api's current
 * one each time.
 */
#include "app/providers/messaging/test_phones_holder.h"

#include "app/services/messaging/test_phone_api.h"
#include "app/services/messaging/test_phone_error.h"

namespace merovin {

TestPhonesHolder::TestPhonesHolder(TestPhoneApi* api, QObject* parent) : QObject(parent), api_(api)
{
    if (api_) {
        // A signal wired to a signal: listeners of the holder hear each change of the api without
        // a slot between them.
        connect(api_, &TestPhoneApi::changed, this, &TestPhonesHolder::changed);
    }
}

const std::optional<QStringList>& TestPhonesHolder::phones() const
{
    // The function returns a reference, so the empty answer has to outlive the call.
    static const std::optional<QStringList> none;
    return api_ ? api_->phones() : none;
}

QCoro::Task<TestPhoneCode> TestPhonesHolder::sendCode(QString phone, std::optional<QString> locale)
{
    // This is no coroutine, so without an api the exception leaves the call itself, before there
    // is a task to await. The other two requests behave the same way.
    if (!api_) {
        throw TestPhoneException::unauthenticated();
    }
    return api_->sendCode(std::move(phone), std::move(locale));
}

QCoro::Task<QString> TestPhonesHolder::verifyCode(QString phone, QString code)
{
    if (!api_) {
        throw TestPhoneException::unauthenticated();
    }
    return api_->verifyCode(std::move(phone), std::move(code));
}

QCoro::Task<> TestPhonesHolder::removePhone(QString phone)
{
    if (!api_) {
        throw TestPhoneException::unauthenticated();
    }
    return api_->removePhone(std::move(phone));
}

QString TestPhonesHolder::failureText(const AppLocalizations& texts, const std::exception& failure)
{
    return testPhoneErrorText(texts, failure);
}

} // namespace merovin
