#pragma once

#include "app/models/template_draft.h"
#include "app/models/template_file.h"
#include "app/utils/logo_fit_request.h"
#include "app/widgets/pass_preview/pass_image_source.h"
#include "platform/async/restartable_scope.h"
#include "platform/async/task_scope.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QSize>
#include <QString>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace merovin {

class WizardController;

// The design page's calls, bound to the session's client by the screen.
struct WizardDesignServices {
    std::function<QCoro::Task<TemplateFile>(QByteArray bytes, QString fileName, std::optional<QString> purpose)>
        upload{};
    std::function<QCoro::Task<TemplateFile>(QString fileId)> getFile{};
    std::function<QCoro::Task<TemplateFile>(QString fileId, std::optional<QString> color, QString treatment)>
        logoForm{};
    // The decoded size of an image; none when it cannot be loaded or decoded.
    std::function<QCoro::Task<std::optional<QSize>>(PassImageSource source)> measure{};
    // The user text of a failed upload or treatment.
    std::function<QString(const std::exception& error)> failureText{};
};

// The design page's image work without widgets: the uploads of each kind and the logo treatments each run in a
// scope that a newer one restarts, so a superseded call ends at its wait and only the newest answer is applied;
// busy counts the calls under way.
class WizardDesignController : public QObject {
    Q_OBJECT
public:
    static constexpr int kUploadNoticeMs = 6000;
    static constexpr int kTreatmentNoticeMs = 4000;

    WizardDesignController(WizardController& wizard, WizardDesignServices services, QObject* parent = nullptr);

    bool busy() const { return uploads_ + treatments_ > 0; }
    bool uploading() const { return uploads_ > 0; }
    bool applying() const { return treatments_ > 0; }
    // The bytes last picked for a kind, kept only for drawing.
    std::optional<QByteArray> localBytes(const QString& kind) const;
    // The picked logo bytes while the logo is drawn in its original form.
    std::optional<QByteArray> logoPreviewBytes() const;

    // Uploads a picked file of a kind; none when it is refused (over the size limit), fails, or a newer
    // upload of the same kind was started meanwhile.
    QCoro::Task<std::optional<WizardImage>> upload(QString kind, QByteArray bytes, QString fileName);
    // Tells the user a picked file is over the size limit (checked before it is read).
    void refuseTooLarge();
    // Uploads a picked logo, then measures and fits it.
    QCoro::Task<> pickLogo(QByteArray bytes, QString fileName);
    QCoro::Task<> updateLogo(WizardImage image);
    // Keeps the logo readable on the background (the draft's when none is given).
    QCoro::Task<> fitLogo(std::optional<QString> background);
    QCoro::Task<> applyLogoForm(QString role, bool pinned, std::optional<QString> color);
    // The draft's logo analysis when it has an uploaded logo but no forms yet; a failure is ignored.
    QCoro::Task<> loadLogoForms();
    // A new background colour, then the logo fitted to it.
    void chooseColor(const QString& hex);
    // A user's treatment choice, ignored while busy.
    void chooseLogoForm(const QString& role);

signals:
    void busyChanged();
    void failed(const QString& text, int durationMs);

private:
    void setDraft(const TemplateDraftEdit& edit);
    void report(const std::exception& error, int durationMs);
    // The scope the uploads of a kind run in.
    RestartableScope& uploads(const QString& kind);

    WizardController& wizard_;
    WizardDesignServices services_;
    int uploads_ = 0;
    int treatments_ = 0;
    std::optional<LogoForms> pendingForms_;
    std::map<QString, QByteArray> localBytes_;
    TaskScope scope_{this};
    std::map<QString, std::unique_ptr<RestartableScope>> uploadScopes_;
    RestartableScope treatmentScope_{scope_};
};

} // namespace merovin
