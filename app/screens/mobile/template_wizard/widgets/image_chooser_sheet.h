#pragma once

#include "app/design/widgets/sheet_base.h"
#include "app/models/template_asset.h"
#include "app/models/template_draft.h"
#include "app/screens/mobile/template_wizard/widgets/wizard_image_box.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QGridLayout;

namespace merovin {

// The chooser's grid of one kind: columns and the tile's width to height.
struct ChooserGridShape {
    int columns = 1;
    int width = 3;
    int height = 1;

    bool operator==(const ChooserGridShape&) const = default;
};
ChooserGridShape chooserGridShape(const QString& kind);

// What the chooser sheet is given.
struct ImageChooserInputs {
    QString kind;
    std::function<QCoro::Task<std::vector<TemplateAsset>>(QString kind)> assets{};
    std::optional<WizardImage> current{};
    std::vector<TemplateAsset> builtIns{};
    // The design page's upload of this kind; none when cancelled or failed.
    std::function<QCoro::Task<std::optional<WizardImage>>()> upload{};
    WizardImageFetch fetch{};
};

// The sheet's content: built-in images, the library's images of the kind, and "Upload your own"; a choice
// closes the sheet with its image.
class ImageChooserSheet : public SheetBase {
    Q_OBJECT
public:
    explicit ImageChooserSheet(ImageChooserInputs inputs, QWidget* parent = nullptr);

    // The height the sheet asks for (it may be shown shorter).
    void setPreferredHeight(int height);
    QSize sizeHint() const override;

private:
    void refresh() override;
    QWidget* buildFrame();
    void fill(const std::vector<TemplateAsset>& library);
    void placeTiles(const QList<QWidget*>& tiles, const ChooserGridShape& shape);
    QCoro::Task<> handleUpload();

    ImageChooserInputs inputs_;
    QGridLayout* grid_;
    std::vector<TemplateAsset> libraryShown_;
    QList<QPointer<QWidget>> placed_;
    int preferredHeight_ = 0;
    bool uploading_ = false;
    TaskScope scope_{this};
};

// Opens the sheet over the context's window (at most 78 % of its height); the chosen image, or none.
QCoro::Task<std::optional<WizardImage>> chooseWizardImage(QWidget* context, ImageChooserInputs inputs);

} // namespace merovin
