#pragma once

#include "app/providers/company_clients.h"
#include "app/providers/session_kind.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class AccountSource;
class FilePicker;
class UrlLauncher;

// What the companies pages use of the rest of the program, beside the holder each page is handed.
struct CompaniesScreenServices {
    AccountSource* account = nullptr;
    // The app API client of the signed-in person acting in `accountId`; none while signed out.
    CompanyApiFor apiFor;
    // The kind of the signed-in session; none given: the owner's.
    std::function<SessionKind()> session;
    // Adding, changing and deleting companies, their certificates and payments stay the owner's own.
    bool mayManage() const { return !session || session() == SessionKind::owner; }
    // Opens a route of the shell.
    std::function<void(const QString& path)> go;
    std::shared_ptr<UrlLauncher> browser;
    std::shared_ptr<FilePicker> files;
    // The provider's dashboard and the certificate issuer's help page.
    QString dashboardUrl = QStringLiteral("https://dashboard.stripe.com");
    QString certificateHelpUrl = QStringLiteral("https://www.fina.hr/digitalni-certifikati");
};

} // namespace merovin
