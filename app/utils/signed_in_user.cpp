#include "app/utils/signed_in_user.h"

#include "app/services/cloud/firebase_app.h"
#include "platform/firebase/auth/firebase_auth.h"

namespace merovin {

std::optional<QString> signedInUserId()
{
    FirebaseApp& app = FirebaseApp::instance();
    if (!app.isInitialized()) {
        return std::nullopt;
    }
    const auto& user = app.auth().currentUser();
    if (!user || user->uid.empty()) {
        return std::nullopt;
    }
    return QString::fromStdString(user->uid);
}

} // namespace merovin
