#pragma once

#include "app/models/template_record.h"
#include "app/screens/members/members_screen_services.h"
#include "platform/http/http_client.h"

#include <QCoroTask>
#include <QList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

// Which loyalty counter a pass row changes.
enum class LoyaltyCounter { stamps, points };

// What the member page uses beyond the members list's services; absent parts do nothing.
struct MemberDetailsServices {
    MembersScreenServices members;
    // Fetches a verification document's picture (a plain GET).
    std::function<QCoro::Task<HttpResponse>(QUrl url)> fetch;
    // The back-end hosts a document link may point at besides https links.
    QList<QUrl> trustedOrigins;
    // Opens a link outside the program; none: the desktop's handler.
    std::function<bool(const QUrl&)> openExternally;
    // Changes a pass's stamps or points by hand; answers true after a change. None: the items are disabled.
    std::function<QCoro::Task<bool>(QWidget* over, firestore::Map pass, TemplateRecord passTemplate,
                                    LoyaltyCounter counter)>
        loyaltyDialog;
};

} // namespace merovin
