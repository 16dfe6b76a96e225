#include "app/utils/friendly_error.h"

#include "app/utils/core_texts.h"
#include "platform/firebase/firestore/firestore_error.h"

namespace merovin {

QString friendlyErrorMessage(const QString& textForm, const std::optional<QString>& cloudErrorCode)
{
    if (cloudErrorCode &&
        (*cloudErrorCode == QLatin1String("unavailable") || *cloudErrorCode == QLatin1String("deadline-exceeded"))) {
        return core_texts::authNetworkError();
    }
    const QString trimmed = textForm.trimmed();
    QString cleaned = trimmed;
    cleaned.remove(QStringLiteral("Exception: "));
    cleaned = cleaned.trimmed();
    return cleaned.isEmpty() ? trimmed : cleaned;
}

QString friendlyErrorMessage(const std::exception& error)
{
    if (const auto* cloud = dynamic_cast<const firestore::FirestoreError*>(&error)) {
        return friendlyErrorMessage(QString::fromUtf8(error.what()), QString::fromStdString(cloud->code()));
    }
    return friendlyErrorMessage(QString::fromUtf8(error.what()));
}

QString friendlyErrorMessage(std::exception_ptr error)
{
    if (!error) {
        return {};
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return friendlyErrorMessage(e);
    } catch (...) {
        return friendlyErrorMessage(QStringLiteral("Unknown error"));
    }
}

} // namespace merovin
