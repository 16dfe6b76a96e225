#include "app/utils/friendly_error.h"

#include "app/utils/core_texts.h"
#include "platform/firebase/firestore/firestore_error.h"

namespace merovin {

QString friendlyErrorMessage(const QString& textForm)
{
    const QString trimmed = textForm.trimmed();
    QString cleaned = trimmed;
    cleaned.remove(QStringLiteral("Exception: "));
    cleaned = cleaned.trimmed();
    return cleaned.isEmpty() ? trimmed : cleaned;
}

QString friendlyErrorMessage(const std::exception& error)
{
    if (const auto* cloud = dynamic_cast<const firestore::FirestoreError*>(&error); cloud && cloud->isOffline()) {
        return core_texts::authNetworkError();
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
