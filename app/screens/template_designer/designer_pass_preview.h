#pragma once

#include "app/screens/template_designer/designer_art.h"
#include "app/widgets/pass_preview/pass_depiction.h"

#include <QWidget>

namespace merovin {

class MerovinButton;

enum class DesignerPassFace { appleClassic, applePoster, google };

// The preview's inputs for a draft and the designer's art: picked bytes first, the default art's
// addresses as fallbacks, the barcode at 1.5 times its size.
PassDepictionInputs designerPassInputs(const TemplateDraft& draft, const DesignerArt& art, bool showBarcode,
                                       DesignerPassFace face);

// The designer's pass preview: the face switch (Apple poster, Apple classic, Google) above the live pass;
// the face lives as long as the preview.
class DesignerPassPreview : public QWidget {
public:
    DesignerPassPreview(const TemplateDraft& draft, const DesignerArt& art, bool showBarcode,
                        PassDepictionSources sources, DesignerPassFace face = DesignerPassFace::applePoster,
                        QWidget* parent = nullptr);

    void show(const TemplateDraft& draft, const DesignerArt& art);
    DesignerPassFace face() const { return face_; }
    PassDepiction* depiction() const { return pass_; }

private:
    void setFace(DesignerPassFace face);
    void refreshSwitch();

    TemplateDraft draft_;
    DesignerArt art_;
    bool showBarcode_;
    DesignerPassFace face_;
    PassDepiction* pass_;
    std::vector<std::pair<DesignerPassFace, MerovinButton*>> switches_;
};

} // namespace merovin
