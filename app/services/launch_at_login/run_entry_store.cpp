#include "app/services/launch_at_login/run_entry_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include "app/services/launch_at_login/windows/run_registry_value.h"
#endif

namespace merovin {

QString quotedExecutablePath(const QString& executable)
{
    return QLatin1Char('"') + QDir::toNativeSeparators(executable) + QLatin1Char('"');
}

QString xdgAutostartEntry(const QString& executable)
{
    QString escaped;
    for (const QChar c : executable) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')) {
            escaped.append(QLatin1Char('\\'));
        }
        escaped.append(c);
    }
    // The desktop entry format reads a backslash as an escape itself: double each one once more.
    escaped.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=Merovin\nExec=\"") + escaped +
           QStringLiteral("\"\nX-GNOME-Autostart-enabled=true\n");
}

namespace {

#ifdef Q_OS_WIN
class RegistryRunEntryStore : public RunEntryStore {
public:
    bool isPresent() override { return windows::queryRunValue(kName) == 0; }
    bool write(const QString& executable, QString& error) override
    {
        const long status = windows::setRunValue(kName, quotedExecutablePath(executable).toStdWString());
        error = status == 0 ? QString() : QStringLiteral("registry error ") + QString::number(status);
        return status == 0;
    }
    bool remove(QString& error) override
    {
        const long status = windows::deleteRunValue(kName);
        error = status == 0 ? QString() : QStringLiteral("registry error ") + QString::number(status);
        return status == 0;
    }

private:
    inline static const std::wstring kName = L"Merovin";
};
#else
class XdgAutostartStore : public RunEntryStore {
public:
    bool isPresent() override { return QFile::exists(path()); }
    bool write(const QString& executable, QString& error) override
    {
        if (!QDir().mkpath(QFileInfo(path()).absolutePath())) {
            error = QStringLiteral("cannot create the autostart folder");
            return false;
        }
        QSaveFile file(path());
        if (!file.open(QIODevice::WriteOnly) || file.write(xdgAutostartEntry(executable).toUtf8()) < 0 ||
            !file.commit()) {
            error = file.errorString();
            return false;
        }
        return true;
    }
    bool remove(QString& error) override
    {
        QFile file(path());
        if (!file.exists()) {
            error = QStringLiteral("no autostart entry");
            return false;
        }
        if (!file.remove()) {
            error = file.errorString();
            return false;
        }
        return true;
    }

private:
    static QString path()
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               QStringLiteral("/autostart/merovin.desktop");
    }
};
#endif

} // namespace

std::unique_ptr<RunEntryStore> makePlatformRunEntryStore()
{
#ifdef Q_OS_WIN
    return std::make_unique<RegistryRunEntryStore>();
#else
    return std::make_unique<XdgAutostartStore>();
#endif
}

} // namespace merovin
