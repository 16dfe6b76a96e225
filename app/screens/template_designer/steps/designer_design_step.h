#pragma once

#include "app/design/widgets/kept_rows.h"
#include "app/screens/template_designer/designer_art.h"
#include "app/screens/template_designer/images/designer_image_rules.h"
#include "app/screens/template_designer/images/designer_image_services.h"
#include "app/screens/template_designer/steps/designer_step_view.h"
#include "app/widgets/pass_preview/pass_depiction.h"
#include "platform/async/restartable_scope.h"
#include "platform/async/task_scope.h"

#include <QPointer>

class QHBoxLayout;

namespace merovin {

class DesignerColorSwatches;
class DesignerWrapRow;
class DesignerPassPreview;
class DesignerRewardTiers;
class MerovinIconButton;
class MerovinText;

// What the design step is given beside the draft.
struct DesignerDesignInputs {
    DesignerArt art;
    std::function<void(DesignerArt art)> onArt;
    DesignerImageServices images;
    bool manualChosen = false;
    std::function<void()> onAi;
    std::function<void()> onManual;
    // Without a side pane the step shows the pass itself.
    bool ownPreview = false;
    PassDepictionSources preview;
};

// The pass's look: first the choice between AI and manual design, then the logo, banner and stamp tiles
// (uploaded at once, only the latest answer of a kind applied), the colour, the stamp count and the tiers. Its
// tiles and the failure bar are kept by key, so an upload keeps the keyboard focus on its tile.
class DesignerDesignStep : public DesignerStepView {
public:
    DesignerDesignStep(TemplateDraft draft, DraftChanged onChanged, DesignerDesignInputs inputs,
                       QWidget* parent = nullptr);
    ~DesignerDesignStep() override;

    // The screen's art after any change.
    void showArt(const DesignerArt& art);
    // The screen's record of the choice to design by hand.
    void showManualChosen(bool chosen);
    bool uploading() const { return uploading_.has_value(); }

protected:
    void refresh() override;

private:
    struct Uploaded {
        QByteArray bytes;
        WizardImage image;
    };

    QWidget* buildChoice();
    QWidget* buildFull();
    void buildLook();
    std::optional<PassImageSource> sourceOf(const QString& kind) const;
    // What a tap on the tile of `kind` does; nothing while an upload runs.
    std::function<void()> tapOf(const QString& kind);
    QWidget* tile(const QString& kind, const QString& label);
    QWidget* imageTile(const QString& kind, const QString& label);
    QCoro::Task<std::optional<Uploaded>> pickAndUpload(QString kind);
    QCoro::Task<> pickLogo();
    QCoro::Task<> chooseImage(QString kind);

    DesignerDesignInputs inputs_;
    // The kind whose upload runs.
    std::optional<QString> uploading_;
    // Set after a failed or refused upload; an empty text shows the title alone.
    std::optional<QString> failure_;

    QVBoxLayout* body_;
    KeptRows kept_;
    DesignerWrapRow* tileRow_ = nullptr;
    KeptRowBox* tilesBox_ = nullptr;
    QPointer<DesignerColorSwatches> swatches_;
    MerovinIconButton* minus_ = nullptr;
    MerovinIconButton* plus_ = nullptr;
    MerovinText* countValue_ = nullptr;
    QPointer<DesignerPassPreview> preview_;
    QPointer<DesignerRewardTiers> tiers_;
    QPointer<QWidget> stampSection_;
    // Set while the step goes: its tasks still unwind, but nothing is redrawn.
    bool closing_ = false;
    TaskScope scope_{this};
    // The pick and upload of an image: a built-in image chosen meanwhile ends it, so its answer is dropped.
    RestartableScope uploads_{scope_};
};

} // namespace merovin
