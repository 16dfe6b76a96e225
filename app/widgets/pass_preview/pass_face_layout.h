#pragma once

#include "app/models/pass_face.h"
#include "app/models/template_draft.h"
#include "app/widgets/pass_preview/pass_image_source.h"
#include "app/widgets/pass_preview/pass_scene.h"

#include <QString>
#include <optional>

namespace merovin {

// What one face is laid out from: the draft, the face and its options, the images already chosen and the
// texts of the view's locale.
struct PassFaceInput {
    TemplateDraft draft;
    PassFace face = PassFace::apple;
    bool poster = false;
    bool showBarcode = false;
    double barcodeScale = 1;
    double width = 420; // the card's width, at most the preview's maximum
    std::optional<PassImageSource> banner;
    std::optional<PassImageSource> stamp;
    std::optional<PassImageSource> artwork;
    std::optional<PassImageSource> logo;
    std::optional<PassImageSource> icon;
    QString holderName;       // the sample holder when empty
    QString businessFallback; // shown when the draft names no issuer
    QString bannerLabel;      // the banner placeholder's text
    QString localeName;       // upper-cases the Apple labels
};

// The keyed items of the chosen face, left to right whatever the locale.
PassScene layoutPassFace(const PassFaceInput& input);

// The bars of the Code 128 picture (91 units, bars at even positions).
const std::vector<int>& code128StubUnits();

} // namespace merovin
