#pragma once

#include <QString>

namespace merovin {

// The answer of sending a code: the number it went to and whether it is verified already.
struct TestPhoneCode {
    QString phone;
    bool alreadyVerified = false;
};

} // namespace merovin
