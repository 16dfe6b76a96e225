#pragma once

#include "app/design/widgets/sheet_base.h"
#include "app/models/template_draft.h"
#include "app/screens/template_designer/images/designer_image_services.h"
#include "platform/async/task_scope.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QGridLayout;

namespace merovin {

class MerovinButton;

// What the chooser shows and how it uploads: `upload` starts a whole pick and upload owned by the caller and
// hands its image (none: cancelled or failed) to the callback, which the chooser ignores once closed.
struct DesignerChooserInputs {
    QString kind;
    std::optional<WizardImage> current;
    std::vector<TemplateAsset> extras;
    DesignerImageServices services;
    std::function<void(std::function<void(std::optional<WizardImage>)> done)> upload;
};

// The banner or stamp chooser: the extra images, the built-in ones of the kind (asked once per opening) and
// the upload tile; a tile closes it with that image, Cancel (off while uploading) with none. Its tiles are kept
// by key, so the built-in images arriving or an upload starting keep the keyboard focus.
class DesignerImageChooser : public SheetBase {
public:
    explicit DesignerImageChooser(DesignerChooserInputs inputs, QWidget* parent = nullptr);

    bool uploadRunning() const { return uploading_; }

private:
    QCoro::Task<> loadBuiltIns();
    void refresh() override;
    QWidget* buildFrame();
    // Puts `tile` at `index` of the grid unless it is there already.
    void place(QWidget* tile, int index, int columns);
    QWidget* assetTile(const TemplateAsset& asset, bool selected, double aspect, int tileWidth);
    void startUpload();
    void choose(const TemplateAsset& asset);

    DesignerChooserInputs inputs_;
    std::vector<TemplateAsset> builtIns_;
    bool uploading_ = false;
    QGridLayout* grid_;
    MerovinButton* cancel_ = nullptr;
    TaskScope scope_{this};
};

// Opens the chooser as a dialog; the chosen image or none.
QCoro::Task<std::optional<WizardImage>> openDesignerImageChooser(QWidget* context, DesignerChooserInputs inputs);

} // namespace merovin
