#include "platform/http/answer_length.h"

namespace merovin {

bool answerIsShort(QByteArrayView method, int status, const HttpHeaders& headers, qint64 received)
{
    if (method == "HEAD" || status < 200 || status == 204 || status == 304) {
        return false;
    }
    // A decoded body has another length than the one the headers name.
    const QByteArray coding = headers.value("Content-Encoding").trimmed().toLower();
    if (headers.contains("Transfer-Encoding") || (!coding.isEmpty() && coding != "identity")) {
        return false;
    }
    const std::optional<QByteArray> length = headers.find("Content-Length");
    if (!length) {
        return false;
    }
    bool ok = false;
    const qint64 named = length->trimmed().toLongLong(&ok);
    return ok && named >= 0 && received < named;
}

} // namespace merovin
