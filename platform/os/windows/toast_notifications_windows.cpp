/*
 * Connects the application's notifications to Windows toasts. The first step is initialize, which
 * builds the notifier; show then remembers the payload of each id and passes the toast on as XML.
 * An activation arrives on a system thread, is queued to this object's thread and is emitted there
 * together with the remembered payload. If the notifier cannot be built, show does nothing.
 */
#include "platform/os/notification_facility.h"
#include "platform/os/os_log.h"
#include "platform/os/toast_xml.h"
#include "platform/os/windows/toast_notifier.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMetaObject>
#include <QStandardPaths>
#include <exception>

namespace merovin {

namespace {

// The toast service needs the icon as a file: one from the resources is copied out once.
QString iconFile(const QString& path)
{
    // A leading colon marks a Qt resource. Other paths only become absolute, and an empty one
    // stays empty.
    if (path.isEmpty() || !path.startsWith(QLatin1Char(':'))) {
        return path.isEmpty() ? QString() : QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    const QString target = QDir(folder).filePath(QFileInfo(path).fileName());
    // A copy from an earlier run is used again. If the folder or the copy cannot be made, the
    // empty result means a toast identity without an icon.
    if (!QFileInfo::exists(target) && !(QDir().mkpath(folder) && QFile::copy(path, target))) {
        return QString();
    }
    return QDir::toNativeSeparators(target);
}

class WindowsToastNotifications final : public NotificationFacility {
public:
    // The notifier goes first, so that no activation is delivered into a half-destroyed object.
    ~WindowsToastNotifications() override { notifier_.reset(); }

    void initialize(const NotificationSettings& settings) override
    {
        os::ToastIdentity identity;
        identity.appUserModelId = settings.appUserModelId.toStdString();
        identity.displayName = settings.appName.toStdString();
        identity.iconPath = iconFile(settings.iconPath).toStdString();
        try {
            notifier_ = std::make_unique<os::ToastNotifier>(identity, [this](int id, const std::string& arguments) {
                // A system thread: hand the answer to the UI thread.
                const QString argument = QString::fromStdString(arguments);
                // The argument is captured by value because the callback's string is gone when the
                // queued call runs. With this object as context, Qt drops calls still queued when
                // it is destroyed.
                QMetaObject::invokeMethod(
                    this, [this, id, argument] { deliver(id, argument); }, Qt::QueuedConnection);
            });
        } catch (const std::exception& error) {
            qCDebug(lcNotifications).noquote()
                << "no toast service, notifications are dropped:" << QString::fromStdString(error.what());
        }
    }

    void show(const NotificationRequest& request) override
    {
        if (!notifier_) {
            return;
        }
        // Stored before the toast is shown, so that even an immediate activation finds its
        // payload. A repeated id overwrites the old one.
        payloads_.insert(request.id, request.payload);
        notifier_->show(request.id, toastXml(request).toStdString());
    }

private:
    // Runs on this object's thread like show, so the hash needs no lock. An unknown id gives an
    // empty payload.
    void deliver(int id, const QString& argument) { emit responded({payloads_.value(id), argument}); }

    std::unique_ptr<os::ToastNotifier> notifier_;
    QHash<int, QString> payloads_;
};

} // namespace

std::unique_ptr<NotificationFacility> createDesktopNotifications()
{
    return std::make_unique<WindowsToastNotifications>();
}

} // namespace merovin
