#pragma once

#include "app/models/user_certificate_data.h"
#include "app/screens/companies/companies_screen_services.h"
#include "app/screens/screen_base.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"
#include "platform/os/file_picker.h"

#include <QPointer>
#include <QSet>
#include <array>

namespace merovin {

class CompanyDocument;
class MerovinTextController;
class MerovinTextField;

// The page of one company, following its document live, in two tabs: the business information form
// (filled once from the first document, saved field by field) and the integrations (the payment account per
// mode with the browser authorisation and its wait, the active mode, and the fiscal certificate).
class CompanyDetailScreen : public ScreenBase {
    Q_OBJECT
public:
    // The wait after which the waiting notice turns to the still-waiting texts.
    static constexpr qint64 kStillWaitingMs = 300'000;

    // `document`: the company followed, which the screen takes over (never null).
    CompanyDetailScreen(CompanyDocument* document, CompaniesScreenServices services, QWidget* parent = nullptr);
    ~CompanyDetailScreen() override;

    int tabIndex() const { return tab_; }
    const QString& activeMode() const { return activeMode_; }
    const std::optional<QString>& awaitedMode() const { return awaitedMode_; }
    bool stillWaiting() const { return stillWaiting_; }

protected:
    void refresh() override;

private:
    enum Field { legalName, taxId, line1, line2, city, state, postalCode, fieldCount };

    // The page frame.
    void takeDocument();
    void fillForm();
    QList<QWidget*> businessRows();
    QWidget* textFieldRow(Field field, const QString& label, const QString& key, const QString& helper = {});
    MerovinTextField* makeField(Field field, const QString& label, const QString& key, const QString& helper = {});
    QWidget* makeCountryField();
    void save();

    // The integrations tab.
    QList<QWidget*> integrationRows();
    QList<QWidget*> paymentRows();
    QList<QWidget*> taxRows();
    QList<QWidget*> uploadRows();
    QString modeLabel(const QString& mode) const;
    void connectMode(const QString& mode);
    void reopenBrowser();
    void cancelWaiting();
    void switchMode(const QString& mode);
    void openDashboard();
    void confirmDisconnect();
    void openHelp();
    void chooseFile();
    QCoro::Task<> pickCertificate();
    void upload();
    void confirmRemoveCertificate();

    QString companyId_;
    CompaniesScreenServices services_;
    CompanyDocument* document_;
    int tab_ = 0;

    std::array<MerovinTextController*, fieldCount> fields_{};
    bool vatRegistered_ = false;
    QString country_;
    bool saving_ = false;

    QString activeMode_ = QStringLiteral("test");
    bool connecting_ = false;
    bool disconnecting_ = false;
    std::optional<QString> errorMessage_;
    // The modes with a connected account at the last read of the company.
    QSet<QString> connectedModes_;
    std::optional<QString> successMessage_;
    std::optional<QString> awaitedMode_;
    bool stillWaiting_ = false;
    TimerHandle waitTimer_;

    std::optional<UserCertificateData> certificate_;
    bool uploading_ = false;
    std::optional<QString> certificateError_;
    std::optional<QString> certificateSuccess_;
    std::optional<PickedFile> chosenFile_;
    MerovinTextController* password_ = nullptr;
    TaskScope scope_{this};
};

} // namespace merovin
