#pragma once

#include "app/models/meta_connection.h"
#include "app/screens/screen_base.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

namespace merovin {

class SocialConnections;
class UserDataProvider;

// The signed-in person's own account: photo, name and e-mail, the name and photo editors (with the edit
// flag), the connected social pages with their disconnect, sign-out and the deletion request. Refreshes when
// the user data notifies; the page is rebuilt only when what it shows changed.
class AccountSettingsScreen : public ScreenBase {
    Q_OBJECT
public:
    using SignOut = std::function<QCoro::Task<>()>;
    // `social` may be null: no social pages are shown.
    AccountSettingsScreen(QPointer<UserDataProvider> provider, SignOut signOut, bool canEdit,
                          std::shared_ptr<SocialConnections> social = nullptr, QWidget* parent = nullptr);
    ~AccountSettingsScreen() override;

    bool uploading() const { return uploading_; }
    const MetaConnectionMap& connections() const { return connections_; }

    QCoro::Task<> saveName(QString name);
    QCoro::Task<> pickPhoto();
    QCoro::Task<> uploadPhoto(QByteArray bytes, QString fileName);
    // The confirm action of the deletion request.
    QCoro::Task<bool> requestDeletion();

private:
    void refresh() override;
    // What the page shows, compared between refreshes.
    QStringList shownFacts() const;
    QWidget* buildPage();
    QCoro::Task<> loadConnections();
    QCoro::Task<> editName(QString current);
    void changePhoto();
    QCoro::Task<> confirmSignOut();
    QCoro::Task<> confirmDisconnect(MetaConnection connection);
    QCoro::Task<> confirmDelete();
    QString currentDisplayName() const;

    QPointer<UserDataProvider> provider_;
    SignOut signOut_;
    bool canEdit_;
    std::shared_ptr<SocialConnections> social_;
    MetaConnectionMap connections_;
    bool connectionsLoaded_ = false;
    bool uploading_ = false;
    TaskScope scope_{this};
};

} // namespace merovin
