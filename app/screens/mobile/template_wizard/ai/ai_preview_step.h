#pragma once

#include "app/models/pass_face.h"
#include "app/models/template_draft.h"
#include "app/widgets/pass_preview/pass_depiction.h"

#include <QWidget>
#include <functional>

namespace merovin {

// The AI draft shown as a pass: the face picker over the picture, then use, try again and design by hand.
// It starts on the Apple poster face each time it is made; switching faces keeps the Apple layout chosen.
class AiPreviewStep : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> use;
        std::function<void()> tryAgain;
        std::function<void()> designManually;
        std::function<void()> back;
    };

    AiPreviewStep(TemplateDraft draft, PassDepictionSources sources, Actions actions, QWidget* accountButton,
                  QWidget* parent = nullptr);

    PassFace face() const { return face_; }
    bool poster() const { return poster_; }
    PassDepiction* depiction() const { return pass_; }
    void setFace(PassFace face);
    void setPoster(bool poster);

private:
    void refresh();
    PassDepictionInputs inputs() const;

    TemplateDraft draft_;
    PassFace face_ = PassFace::apple;
    bool poster_ = true;
    QWidget* picker_ = nullptr;
    PassDepiction* pass_ = nullptr;
};

} // namespace merovin
