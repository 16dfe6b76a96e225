#include "platform/os/animation_preference.h"

#include <QProcess>
#include <QStandardPaths>

namespace merovin::detail {

void readDesktopAnimationsDisabled(QObject* context, std::function<void(std::optional<bool>)> done)
{
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (gsettings.isEmpty()) {
        done(std::nullopt);
        return;
    }
    auto* process = new QProcess(context);
    QObject::connect(process, &QProcess::finished, context, [process, done](int code, QProcess::ExitStatus status) {
        const QByteArray answer = process->readAllStandardOutput().trimmed();
        process->deleteLater();
        if (status != QProcess::NormalExit || code != 0) {
            done(std::nullopt);
            return;
        }
        done(answer == "false"  ? std::optional<bool>(true)
             : answer == "true" ? std::optional<bool>(false)
                                : std::nullopt);
    });
    QObject::connect(process, &QProcess::errorOccurred, context, [process, done](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            process->deleteLater();
            done(std::nullopt);
        }
    });
    process->start(gsettings, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                               QStringLiteral("enable-animations")});
}

} // namespace merovin::detail
