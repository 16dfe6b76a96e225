#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>

namespace merovin {

class AppLocalizations;
class Preferences;
class ScanNotifier;

// Posts the toast that closes a validation ("Pass Valid" / "Invalid Pass" with the message as body and the
// chosen sound); nothing while notifications are off or without a notifier. One fallback toast without
// options when the first fails. Never fails.
QCoro::Task<> showValidationNotification(bool showNotifications, bool isValid, QString message,
                                         const AppLocalizations* l10n, std::shared_ptr<Preferences> preferences,
                                         ScanNotifier* notifier, std::function<int()> randomId = {});

} // namespace merovin
