#pragma once

#include "app/widgets/account/account_switch.h"

#include <QByteArray>
#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace merovin {

class AccountSource;
class DesktopActiveTemplates;
class GlobalTemplateProvider;
class TemplatesProvider;
class UrlLauncher;

// What the template screens use of the rest of the program; the root view hands in the real ones.
struct TemplateScreenServices {
    AccountSource* account = nullptr;
    TemplatesProvider* templates = nullptr;
    GlobalTemplateProvider* selection = nullptr;
    // The main shell's keeper; none outside the shell.
    QPointer<DesktopActiveTemplates> desktopActive;
    std::function<void(const QString& location)> navigate;
    // Goes to a location carrying extra values (the template page's records).
    std::function<void(const QString& location, const QVariantMap& extra)> navigateWith;
    std::function<bool(const QString& permission)> hasMembershipPermission;
    // Opens the template designer; answers the id of a published template, or none.
    std::function<QCoro::Task<std::optional<QString>>(QWidget* context)> openTemplateDesigner;
    std::function<void()> loadUserData;
    // The picker's avatar menu: switching the acting account and logout.
    AccountSwitchContext switching;
    // Opens the web platform in the default browser; `webHost` is its https address.
    std::shared_ptr<UrlLauncher> launcher;
    QString webHost;
    // The bytes of a template image by its address; unset: no images are loaded.
    std::function<QCoro::Task<QByteArray>(QString url)> fetchImage;
};

} // namespace merovin
