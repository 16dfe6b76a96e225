/*
 * Joins the parts that run the reader tool into one object. Public calls are handed on: process
 * control to supervisor_, raw commands and probes to its channel, reader commands to operations_
 * and reads to passRead_. Events travel the other way, from diagnostics_ through publish to the
 * readerEvent signal. The supervisor's hooks reset operations_ and passRead_, so those two do not
 * carry state from one process to the next unnoticed.
 */
#include "app/services/reader/kestrune_cli_bridge.h"

#include "app/config/deployment_settings.h"
#include "platform/files/app_folders.h"
#include "platform/json/json.h"
#include "platform/process/process_ids.h"
#include "platform/process/qt_child_process.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace merovin {

namespace {

// Fills in the application's defaults for what the caller left unset.
KestruneCliEnvironment withDefaults(KestruneCliEnvironment environment)
{
    // An empty field counts as unset, so a caller cannot ask for an empty folder or a parent id of
    // 0.
    if (!environment.makeProcess) {
        environment.makeProcess = [] { return std::make_unique<QtChildProcess>(); };
    }
    if (environment.applicationFolder.isEmpty()) {
        environment.applicationFolder = executableFolder();
    }
    if (environment.currentFolder.isEmpty()) {
        environment.currentFolder = currentFolder();
    }
    if (!environment.developmentPaths) {
#ifdef NDEBUG
        // NDEBUG also switches off assert, so the default is true just in builds with asserts on.
        environment.developmentPaths = false;
#else
        environment.developmentPaths = true;
#endif
    }
    if (environment.parentPid == 0) {
        environment.parentPid = currentProcessId();
    }
    // Key and vector are filled in separately: a caller who sets one still gets the other from the
    // deployment settings.
    if (environment.keyEncryptionKey.isEmpty()) {
        environment.keyEncryptionKey = DeploymentSettings::build().readerKek;
    }
    if (environment.wrappingIv.isEmpty()) {
        environment.wrappingIv = DeploymentSettings::build().readerIv;
    }
    return environment;
}

} // namespace

KestruneCliBridge& KestruneCliBridge::instance()
{
    // Made once, on the first call, and not deleted here, so its destructor cannot be relied on to
    // end the tools; the aboutToQuit connection does that. The first call must come after the
    // QCoreApplication exists, because the connection is not tried again later. The bridge also
    // belongs to the thread of that first call.
    static KestruneCliBridge* bridge = [] {
        auto* made = new KestruneCliBridge();
        // The bridge lives for the run; its tools end with the application.
        if (QCoreApplication* application = QCoreApplication::instance()) {
            QObject::connect(application, &QCoreApplication::aboutToQuit, made, [made] { made->endToolsNow(); });
        }
        return made;
    }();
    return *bridge;
}

KestruneCliBridge::KestruneCliBridge() : KestruneCliBridge(KestruneCliEnvironment{})
{
}

// Members are built in the order the class declares them, whatever this list says. environment_
// has to come first, as clock_ and log_ read it. diagnostics_ and supervisor_ refer to each other,
// one of them through callbacks on this, so those callbacks must not run until construction is
// over.
KestruneCliBridge::KestruneCliBridge(KestruneCliEnvironment environment, QObject* parent)
    : QObject(parent), environment_(withDefaults(std::move(environment))),
      clock_(environment_.clock ? environment_.clock : &Clock::instance()), log_(environment_.log),
      diagnostics_(*clock_, log_,
                   {[this](const CliReaderEvent& event) { publish(event); },
                    [this](const Json& reply) { supervisor_.channel().completePending(reply); }, &onReaderDisconnected,
                    &onDriverEscapeUnsupported}),
      supervisor_(environment_, *clock_, log_, diagnostics_, tasks_, {&onProcessDied, &scanVeto},
                  {[this] {
                       // operations_ and passRead_ are built on the supervisor, so it reaches them
                       // only through these hooks.
                       operations_.resetForNewProcess();
                       passRead_.resetForNewProcess();
                   },
                   [this] {
                       // On a restart passRead_ has a reset of its own and goes first, while
                       // operations_ gets the same reset as for a new process.
                       passRead_.resetForRestart();
                       operations_.resetForNewProcess();
                   }}),
      operations_(environment_, *clock_, log_, supervisor_.channel(), supervisor_),
      passRead_(*clock_, log_, supervisor_.channel(), supervisor_, operations_, diagnostics_)
{
    // Registration lets the event travel as a signal argument over queued connections.
    qRegisterMetaType<CliReaderEvent>();
}

KestruneCliBridge::~KestruneCliBridge()
{
    // This runs before any member is destroyed, so whatever the supervisor calls back still finds
    // operations_ and passRead_ alive.
    supervisor_.endNow();
}

// A plain call and not a coroutine: at aboutToQuit the event loop is ending and may not resume a
// suspended one.
void KestruneCliBridge::endToolsNow()
{
    supervisor_.endToolsNow();
}

// The event is copied into the lambda, so the caller's object may go at once. With this as
// context, Qt drops the queued call if the bridge is destroyed first.
void KestruneCliBridge::publish(const CliReaderEvent& event)
{
    // Listeners hear of it on a later turn, in emission order, never inside the bridge's own handling.
    QMetaObject::invokeMethod(
        this, [this, event] { emit readerEvent(event); }, Qt::QueuedConnection);
}

void KestruneCliBridge::clearReaderOfflineAlert(std::optional<QString> why)
{
    diagnostics_.clearReaderOfflineAlert(std::move(why));
}

// This and the next two methods work on the state in operations_ directly, without tasks_, so
// their effect or answer is there on return.
void KestruneCliBridge::noteLtpkLoaded(const QString& fingerprint)
{
    operations_.noteLtpkLoaded(fingerprint);
}

bool KestruneCliBridge::hasLtpkLoaded(const QString& fingerprint) const
{
    return operations_.hasLtpkLoaded(fingerprint);
}

void KestruneCliBridge::forgetLoadedLtpk()
{
    operations_.forgetLoadedLtpk();
}

// The public calls: each runs its body in the bridge's scope, so a caller that goes ends only its own wait and
// the bridge's work goes on.

QCoro::Task<> KestruneCliBridge::abort()
{
    // The lambda is a plain function that returns the task of operations_. Were it a coroutine
    // itself, it would read its captures through the closure, which may be gone after the first
    // suspension.
    return tasks_.run([this] { return operations_.abort(); });
}

QCoro::Task<bool> KestruneCliBridge::beep()
{
    return tasks_.run([this] { return operations_.beep(); });
}

QCoro::Task<bool> KestruneCliBridge::cancelFeedback()
{
    return tasks_.run([this] { return operations_.cancelFeedback(); });
}

QCoro::Task<bool> KestruneCliBridge::checkReaderHealth()
{
    return tasks_.run([this] { return operations_.checkReaderHealth(); });
}

QCoro::Task<bool> KestruneCliBridge::configureApple(QString passId, std::optional<QString> passId2, QString privateKey,
                                                    std::optional<QString> privateKey2)
{
    // Arguments are captured by copy, since the work can outlast the caller and a reference into
    // its frame would dangle.
    return tasks_.run([this, passId, passId2, privateKey, privateKey2] {
        return operations_.configureApple(passId, passId2, privateKey, privateKey2);
    });
}

QCoro::Task<bool> KestruneCliBridge::configureBuzzer()
{
    return tasks_.run([this] { return operations_.configureBuzzer(); });
}

QCoro::Task<bool> KestruneCliBridge::configureGoogle(qint64 collectorId, qint64 locationId, qint64 merchantCategory,
                                                     QString merchantName, qint64 terminalId)
{
    return tasks_.run([this, collectorId, locationId, merchantCategory, merchantName, terminalId] {
        return operations_.configureGoogle(collectorId, locationId, merchantCategory, merchantName, terminalId);
    });
}

QCoro::Task<> KestruneCliBridge::dispose()
{
    // Only the supervisor is disposed of; the bridge object itself remains.
    return tasks_.run([this] { return supervisor_.dispose(); });
}

QCoro::Task<bool> KestruneCliBridge::ensureReady(bool forFeedback)
{
    return tasks_.run([this, forFeedback] { return supervisor_.ensureReady(forFeedback); });
}

QCoro::Task<bool> KestruneCliBridge::enterEmulationMode()
{
    return tasks_.run([this] { return operations_.enterEmulationMode(); });
}

QCoro::Task<bool> KestruneCliBridge::exitEmulationMode()
{
    return tasks_.run([this] { return operations_.exitEmulationMode(); });
}

QCoro::Task<bool> KestruneCliBridge::feedbackError()
{
    return tasks_.run([this] { return operations_.feedbackError(); });
}

QCoro::Task<bool> KestruneCliBridge::feedbackSuccess()
{
    return tasks_.run([this] { return operations_.feedbackSuccess(); });
}

QCoro::Task<bool> KestruneCliBridge::feedbackWarning()
{
    return tasks_.run([this] { return operations_.feedbackWarning(); });
}

QCoro::Task<> KestruneCliBridge::forceAbortAndWait()
{
    return tasks_.run([this] { return operations_.forceAbortAndWait(); });
}

QCoro::Task<bool> KestruneCliBridge::forceReinitialize(QString reason)
{
    return tasks_.run([this, reason] { return supervisor_.forceReinitialize(reason); });
}

QCoro::Task<std::optional<QString>> KestruneCliBridge::genEncryptedLtpk(qint64 collectorId, QString ltpk,
                                                                        qint64 ltpkVersion)
{
    return tasks_.run([this, collectorId, ltpk, ltpkVersion] {
        return operations_.genEncryptedLtpk(collectorId, ltpk, ltpkVersion);
    });
}

QCoro::Task<std::optional<Json>> KestruneCliBridge::getEmulationStatus()
{
    return tasks_.run([this] { return operations_.getEmulationStatus(); });
}

QCoro::Task<std::optional<Json>> KestruneCliBridge::getReaderInfo()
{
    return tasks_.run([this] { return operations_.getReaderInfo(); });
}

QCoro::Task<bool> KestruneCliBridge::gracefulRestart(QString reason)
{
    return tasks_.run([this, reason] { return supervisor_.gracefulRestart(reason); });
}

QCoro::Task<bool> KestruneCliBridge::initialize()
{
    return tasks_.run([this] { return supervisor_.initialize(); });
}

QCoro::Task<QStringList> KestruneCliBridge::listReaders()
{
    return tasks_.run([this] { return operations_.listReaders(); });
}

QCoro::Task<bool> KestruneCliBridge::ping()
{
    return tasks_.run([this] { return operations_.ping(); });
}

QCoro::Task<std::optional<Json>> KestruneCliBridge::probeStatus(qint64 limitMs)
{
    // Goes straight to the channel, past operations_. In routeCliReply a status reply counts as a
    // probe's answer only while no get_status command is in flight.
    return tasks_.run([this, limitMs] { return supervisor_.channel().probeStatus(limitMs); });
}

QCoro::Task<KestruneCliResult> KestruneCliBridge::readPass()
{
    // passRead_ uses the same channel as operations_, so reads and commands share one line to the
    // tool.
    return tasks_.run([this] { return passRead_.readPass(); });
}

QCoro::Task<std::optional<Json>> KestruneCliBridge::readerInfoForCurrentProcess()
{
    return tasks_.run([this] { return operations_.readerInfoForCurrentProcess(); });
}

QCoro::Task<bool> KestruneCliBridge::refresh()
{
    return tasks_.run([this] { return operations_.refresh(); });
}

QCoro::Task<bool> KestruneCliBridge::resetLed()
{
    return tasks_.run([this] { return operations_.resetLed(); });
}

QCoro::Task<Json> KestruneCliBridge::sendCommand(Json command, qint64 timeoutMs)
{
    // The command goes to the channel as given; this method does not call ensureReady first.
    return tasks_.run([this, command, timeoutMs] { return supervisor_.channel().send(command, timeoutMs); });
}

QCoro::Task<bool> KestruneCliBridge::setLed(int state)
{
    return tasks_.run([this, state] { return operations_.setLed(state); });
}

QCoro::Task<LtpkSetResult> KestruneCliBridge::setLtpk(qint64 collectorId, QString encryptedLtpk, qint64 ltpkVersion)
{
    return tasks_.run([this, collectorId, encryptedLtpk, ltpkVersion] {
        return operations_.setLtpk(collectorId, encryptedLtpk, ltpkVersion);
    });
}

QCoro::Task<bool> KestruneCliBridge::writeEmulationUrl(QString url)
{
    // The url is copied into the closure for the same reason as the other arguments above.
    return tasks_.run([this, url] { return operations_.writeEmulationUrl(url); });
}

} // namespace merovin
