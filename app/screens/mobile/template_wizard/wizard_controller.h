#pragma once

#include "app/models/enroll_palette.h"
#include "app/models/template_draft.h"
#include "platform/async/task_scope.h"

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace merovin {

// What the wizard starts from.
struct WizardControllerInputs {
    bool showIntro = true;
    // The acting company's name; none keeps the draft's empty business name.
    std::optional<QString> companyName{};
    // The brand accent of a logo address; none when it cannot be read.
    std::function<QCoro::Task<std::optional<QColor>>(QString url)> sampleAccent{};
};

// What Back does: show the page before, or close the wizard (when something lies below it).
enum class WizardBack { previousPage, close };

// The compact wizard's state without widgets: the working draft, the page navigation, the catalogue
// defaults applied once while untouched, the logo accent sampled once per logo and the sign-up looks.
class WizardController : public QObject {
    Q_OBJECT
public:
    static constexpr int kLastPage = 7;
    static constexpr int kStepCount = 7;
    static constexpr int kDesignPage = 2;
    static constexpr int kMethodPage = 4;
    static constexpr int kSignUpPage = 5;

    static TemplateDraft initialDraft();

    explicit WizardController(WizardControllerInputs inputs, QObject* parent = nullptr);

    const TemplateDraft& draft() const { return draft_; }
    void setDraft(TemplateDraft draft);

    // The catalogue's row labels and, while the sign-up fields are the untouched defaults, its field labels.
    // Only the first call counts.
    void applyLocalizedDefaults(const PassRowLabels& rowLabels, const std::vector<EnrollFieldSpec>& fields);
    // The sign-up form still has the three default fields (types and English labels).
    bool enrollFieldsUntouched() const;

    int index() const { return index_; }
    int firstPage() const { return firstPage_; }
    void goTo(int target);
    // The next page, or a publish request on the last one.
    void next();
    WizardBack back();
    // The method page's skip: over the sign-up page to the location page.
    void skipEnrollMethod() { goTo(index_ + 2); }

    void chooseManualDesign();
    bool manualDesignChosen() const { return manualDesign_; }
    // The design page offers AI or manual design: no continue button, the body fills the height.
    bool isDesignChoice(int page) const;
    bool continueEnabled(int page) const;

    const std::optional<QColor>& logoAccent() const { return logoAccent_; }
    // The AI design's label colour when it is a colour, else the logo accent.
    std::optional<QColor> brandAccent() const;
    // The draft's background, the page colour when it is not readable.
    QColor passBackground() const;
    // "yours" from the brand accent and the pass background, then the fixed looks.
    std::vector<EnrollPreset> enrollPresets(const QString& yoursLabel) const;
    // The offered look of the draft's preset id, else "yours".
    EnrollPreset chosenEnrollPreset(const QString& yoursLabel) const;

signals:
    void changed();
    void pageChanged(int index);
    void createRequested();

private:
    void refreshLogoAccent();

    WizardControllerInputs inputs_;
    TemplateDraft draft_ = initialDraft();
    int firstPage_ = 0;
    int index_ = 0;
    bool manualDesign_ = false;
    bool localizedDefaultsApplied_ = false;
    std::optional<QColor> logoAccent_;
    std::optional<QString> accentLogoKey_;
    TaskScope scope_{this};
};

} // namespace merovin
