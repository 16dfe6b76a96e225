#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace merovin {

class AccountSource;
class DesktopActiveTemplates;
class GlobalTemplateProvider;
class TemplatesProvider;

// What the template screens use of the rest of the program; the root view hands in the real ones.
struct TemplateScreenServices {
    AccountSource* account = nullptr;
    TemplatesProvider* templates = nullptr;
    GlobalTemplateProvider* selection = nullptr;
    // The main shell's keeper; none outside the shell.
    QPointer<DesktopActiveTemplates> desktopActive;
    std::function<void(const QString& location)> navigate;
    std::function<bool(const QString& permission)> hasMembershipPermission;
    // Opens the template designer; answers the id of a published template, or none.
    std::function<QCoro::Task<std::optional<QString>>(QWidget* context)> openTemplateDesigner;
    std::function<void()> loadUserData;
};

} // namespace merovin
