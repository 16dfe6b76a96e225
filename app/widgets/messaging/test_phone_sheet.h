#pragma once

#include "platform/async/clock.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace merovin {

class TestPhonesHolder;

// Opens the test-phone sheet over the context's window: the title in bold over a verifier for `phone`
// with a 30 s resend cooldown; completes with the verified number, none when cancelled or dismissed.
QCoro::Task<std::optional<QString>> showTestPhoneSheet(QWidget* context, TestPhonesHolder* api, QString phone,
                                                       QString title, Clock* clock = nullptr);

} // namespace merovin
