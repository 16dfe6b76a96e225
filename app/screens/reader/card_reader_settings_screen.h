#pragma once

#include "app/screens/reader/card_reader_settings_rules.h"
#include "app/screens/reader/reader_screen_services.h"
#include "app/screens/screen_base.h"
#include "platform/async/restartable_scope.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QStringList>
#include <memory>
#include <optional>

namespace merovin {

class Preferences;

// The settings page of the NFC reader (/settings/card-reader): the reader with its choice and refresh,
// the accepted templates, the pass order, the buzzer, the notification and its sounds, the window and the
// result dialogs, staff check-in, the quick stamp and the repeat-tap window. A switch shows its new value
// only once stored, in place; a failed write leaves it and is written to the debug output.
class DesktopCardReaderSettingsScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit DesktopCardReaderSettingsScreen(ReaderScreenServices services, QWidget* parent = nullptr);
    ~DesktopCardReaderSettingsScreen() override;

    const CardReaderPreferences& values() const { return values_; }
    bool loaded() const { return store_ != nullptr; }
    // The reader list of the last completed request; empty while one is pending.
    const QList<ReaderEntry>& readers() const { return readers_; }
    int readerRequests() const { return readerRequests_; }

private:
    QCoro::Task<> loadSettings();
    void refresh() override;
    void reloadReadersIfMoved();
    // Lists the readers again; a later reload supersedes the one under way.
    void reloadReaders();
    QCoro::Task<> refreshReader();
    QCoro::Task<> pickReader();

    QWidget* readerSection();
    QWidget* passesSection(bool connected);
    QWidget* slotsNotice(bool connected);
    QWidget* soundsSection(bool connected);
    QWidget* scanResultsSection();
    QWidget* automationSection();
    using ScreenBase::switchRow;
    QWidget* switchRow(const char* key, const char* icon, const QString& title, const QString& subtitle, bool value,
                       bool CardReaderPreferences::*member);
    QWidget* soundRow(const char* key, const QString& title, const QString& value,
                      QString CardReaderPreferences::*member);

    QCoro::Task<> setBool(QString key, bool value, bool CardReaderPreferences::*member);
    QCoro::Task<> setSound(QString key, QString name, QString CardReaderPreferences::*member);
    QCoro::Task<> setRepeatTapWindow(int seconds);
    QCoro::Task<> setStackScanDialogs(bool value);
    QCoro::Task<> setValidationScope(TemplateScope scope);

    ReaderScreenServices services_;
    CardReaderPreferences values_;
    std::shared_ptr<Preferences> store_;
    QList<ReaderEntry> readers_;
    std::optional<bool> requestedConnected_;
    int readerRequests_ = 0;
    TaskScope scope_{this};
    // The list of readers under way.
    RestartableScope readerLoads_{scope_};
};

} // namespace merovin
