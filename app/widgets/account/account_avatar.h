#pragma once

#include "platform/async/task_scope.h"

#include <QPixmap>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <memory>
#include <optional>

namespace merovin {

// Registers the icons of the account and settings screens (once).
void ensureAccountResources();

// The round avatar of a person or account: the photo of the URL scaled to cover the circle once it has
// loaded, else the initial in the accent colour on a 15 % accent disc. The photo is asked for once, when the
// avatar is first shown, through the profile photo service of its context (none without a context); a photo
// that fails to load leaves the initial.
// Limits on the photo an avatar loads: https addresses only, and at most so many bytes.
struct AccountAvatarPhotoRule {
    bool httpsOnly = false;
    std::optional<qint64> maxBytes;
};

class AccountAvatar : public QWidget {
    Q_OBJECT
public:
    AccountAvatar(const QString& photoUrl, const QString& initial, int radius, QWidget* parent = nullptr);
    AccountAvatar(const QString& photoUrl, const QString& initial, int radius, AccountAvatarPhotoRule rule,
                  QWidget* parent = nullptr);

    const QString& initial() const { return initial_; }
    bool showsPhoto() const { return !photo_.isNull(); }
    QSize sizeHint() const override { return {2 * radius_, 2 * radius_}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* event) override;

private:
    QString initial_;
    int radius_;
    std::optional<QUrl> pendingPhoto_;
    std::optional<qint64> maxBytes_;
    QPixmap photo_;
    TaskScope scope_{this};
};

} // namespace merovin
