#pragma once

#include "app/design/widgets/kept_rows.h"
#include "app/models/pass_face.h"
#include "app/models/template_asset.h"
#include "app/screens/mobile/template_wizard/wizard_design_controller.h"
#include "app/widgets/pass_preview/pass_depiction.h"
#include "platform/async/task_scope.h"

#include <QByteArray>
#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QVBoxLayout;

namespace merovin {

class WizardController;

// A picked image file: its bytes and name; none when cancelled. `tooLarge` when the file was not read
// because of its size.
struct PickedImageFile {
    QByteArray bytes;
    QString name;
    bool tooLarge = false;
};

// What the design page is given beside the wizard.
struct DesignStepInputs {
    WizardDesignServices services{};
    std::function<QCoro::Task<std::vector<TemplateAsset>>(QString kind)> assets{};
    PassDepictionSources preview{};
    // Design with AI; the AI pages connect here (none leaves the button disabled).
    std::function<void()> onAi{};
    // The system's file-open dialog for one image.
    std::function<QCoro::Task<std::optional<PickedImageFile>>(QPointer<QWidget> context)> pickFile{};
};

// The built-in choice of a default art address: one asset "merovin-default", none without an address.
std::vector<TemplateAsset> builtInChoices(const std::optional<QString>& url);

// Page 2: the choice between AI and manual design, then the editor: face, live preview, image tiles, logo
// forms, background colours, stamps and reward tiers.
class DesignStep : public QWidget {
    Q_OBJECT
public:
    DesignStep(WizardController& wizard, DesignStepInputs inputs, QWidget* parent = nullptr);

    WizardDesignController& design() { return *design_; }
    PassDepiction* preview() const { return preview_; }

private:
    void rebuild();
    QWidget* buildChoice();
    QWidget* buildEditor();
    void refreshEditor();
    void fillTiles();
    void fillLogoForms();
    QWidget* makeSwatches(const QString& current);
    void fillStamps();
    void showStampCount(QWidget* stepper, int count);
    PassDepictionInputs previewInputs() const;
    std::optional<PassImageSource> tileImage(const std::optional<WizardImage>& image, const QString& kind,
                                             const std::optional<QString>& fallback) const;
    void chooseImage(const QString& kind);
    QCoro::Task<> chooseImageTask(QString kind);
    QCoro::Task<std::optional<WizardImage>> pickAndUpload(QString kind);
    QCoro::Task<> pickLogo();
    QCoro::Task<> chooseCustomColor();
    QCoro::Task<> resolveDefaultArt();
    void showFailure(const QString& text, int durationMs);

    WizardController& wizard_;
    DesignStepInputs inputs_;
    WizardDesignController* design_;
    QVBoxLayout* column_;
    bool choiceShown_ = false;
    PassFace face_ = PassFace::apple;
    bool poster_ = true;
    std::optional<QString> heroUrl_;
    std::optional<QString> logoUrl_;
    std::optional<QString> posterUrl_;
    QPointer<PassDepiction> preview_;
    QVBoxLayout* faceBox_ = nullptr;
    QVBoxLayout* tiles_ = nullptr;
    QVBoxLayout* logoForms_ = nullptr;
    QVBoxLayout* swatches_ = nullptr;
    QVBoxLayout* stamps_ = nullptr;
    QWidget* spinner_ = nullptr;
    // The choice or the editor.
    KeptRows pages_;
    // The editor's rows, kept while what they show stays.
    KeptRows kept_;
    TaskScope scope_{this};
};

} // namespace merovin
