/*
 * Builds the form for a new pass and reports its value to the owner whenever an input changes. The
 * inputs choose the controls: a loyalty pass gets stamps, points or both, any other pass a
 * membership plan with its expiry, and both kinds get a language. Each control writes its part of
 * the state, updates the display where needed and then calls emitValue(), which passes on a fresh
 * value(). The stamp picture loads separately and changes only how the tiles look.
 */
#include "app/screens/members/compact/pass_form_section.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_picker_fields.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/membership_texts.h"
#include "app/l10n/texts/pass_texts.h"
#include "app/screens/members/compact/compact_member_metrics.h"
#include "app/widgets/loyalty/stamp_tile.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QTimer>
#include <QVBoxLayout>

namespace merovin {

namespace {

constexpr const CompactMemberMetrics& kMetrics = kCompactMemberMetrics;

// The code is what the form reports; the label is the language's own name and is not translated.
struct PassLanguage {
    const char* code;
    const char* label;
};
constexpr PassLanguage kLanguages[] = {{"hr", "Hrvatski"}, {"en", "English"}, {"sl", "Sloven\u0161\u010dina"}};

} // namespace

// The locale is read from inputs_ and not from the parameter, which has been moved from by then.
// Members are initialised in the order of their declaration, so inputs_ has to be declared before
// locale_.
PassFormSection::PassFormSection(PassFormInputs inputs, std::function<void(const PassFormValue&)> onChanged,
                                 QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), onChanged_(std::move(onChanged)), locale_(inputs_.initialLocale),
      points_(std::make_unique<MerovinTextController>())
{
    setObjectName(QStringLiteral("pass-form-section"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(kMetrics.padding);
    if (inputs_.isLoyalty) {
        if (inputs_.usesStamps) {
            layout->addWidget(stampsPicker());
        }
        if (inputs_.usesPoints) {
            layout->addWidget(pointsField());
        }
    } else {
        auto* plan = new QVBoxLayout();
        plan->setSpacing(kMetrics.gap);
        plan->addWidget(planPicker());
        expiry_ =
            new MerovinText(QString(), merovinFont(MerovinFontRole::caption), palette::color(palette::kSecondary));
        expiry_->setObjectName(QStringLiteral("pass-form-expiry"));
        plan->addWidget(expiry_);
        layout->addLayout(plan);
        // No plan is chosen yet, so this hides the label.
        showExpiry();
    }
    layout->addWidget(languagePicker());
    // Reports the starting value once the event loop runs, after the constructor has returned, so
    // the owner gets a value even if nothing is touched. With this as context, the call is dropped
    // if the form is destroyed first.
    QTimer::singleShot(0, this, [this] { emitValue(); });
    if (inputs_.isLoyalty && inputs_.usesStamps && inputs_.stampImageUrl && inputs_.fetch) {
        const QString url = *inputs_.stampImageUrl;
        scope_.start([this, url] { return loadStampImage(url); });
    }
}

PassFormSection::~PassFormSection() = default;

// Fills only the fields that belong to this kind of pass; the others keep the defaults of
// PassFormValue.
PassFormValue PassFormSection::value() const
{
    PassFormValue value;
    value.locale = locale_;
    if (!inputs_.isLoyalty) {
        value.plan = plan_;
        return value;
    }
    if (inputs_.usesStamps) {
        value.startingStamps = stamps_;
    }
    if (inputs_.usesPoints) {
        value.startingPoints = startingPointsValue(points_->text());
    }
    return value;
}

void PassFormSection::emitValue()
{
    if (onChanged_) {
        onChanged_(value());
    }
}

QWidget* PassFormSection::planPicker()
{
    const ScreenTexts texts(this);
    // The first choice carries an empty id and stands for no plan; choosePlan() finds no plan
    // under it and leaves the plan unset.
    QList<MerovinChoice<QString>> choices{{QString(), texts::none(*texts), std::nullopt, std::nullopt}};
    for (const MembershipPlan& plan : inputs_.plans) {
        choices.append({plan.id, plan.name, std::nullopt, std::nullopt});
    }
    MerovinDropdownOptions named;
    named.key = QStringLiteral("pass-form-plan");
    named.label = texts::membershipPlan(*texts);
    return new MerovinDropdownField<QString>(
        [this](const std::optional<QString>& id) { choosePlan(id.value_or(QString())); }, choices, QString(), named);
}

QWidget* PassFormSection::languagePicker()
{
    const ScreenTexts texts(this);
    QList<MerovinChoice<QString>> choices;
    for (const PassLanguage& language : kLanguages) {
        // The labels need UTF-8 decoding, as one has letters outside Latin-1; the codes are plain
        // ASCII.
        choices.append(
            {QString::fromLatin1(language.code), QString::fromUtf8(language.label), std::nullopt, std::nullopt});
    }
    MerovinDropdownOptions named;
    named.key = QStringLiteral("pass-form-language");
    named.label = texts::language(*texts);
    // A member language outside the list shows as its code until another is picked.
    return new MerovinDropdownField<QString>(
        [this](const std::optional<QString>& code) { chooseLocale(code.value_or(QString())); }, choices, locale_, named,
        [](const QString& code) { return code; });
}

QWidget* PassFormSection::stampsPicker()
{
    const ScreenTexts texts(this);
    auto* box = new QWidget();
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(QMargins());
    column->setSpacing(kMetrics.gap);
    auto* heading = new QHBoxLayout();
    heading->addWidget(new MerovinText(texts::startingStamps(*texts), merovinFont(MerovinFontRole::bodyStrong),
                                       palette::color(palette::kWhite)),
                       1);
    stampCount_ =
        new MerovinText(QString(), merovinFont(MerovinFontRole::bodyStrong), palette::color(palette::kAccent));
    stampCount_->setObjectName(QStringLiteral("start-stamps-count"));
    heading->addWidget(stampCount_);
    column->addLayout(heading);
    auto* grid = new QGridLayout();
    grid->setContentsMargins(QMargins());
    grid->setSpacing(kMetrics.gap);
    const int perRow = kMetrics.stampTilesPerRow;
    // Tiles fill the grid row by row. With 5 per row, the tile at index 7 lands in row 1, column
    // 2. A total of 0 gives an empty grid.
    for (int i = 0; i < inputs_.stampTotal; ++i) {
        auto* tile = new StampTile(kMetrics.stampTile, 0, false);
        tile->setObjectName(QStringLiteral("start-stamp-") + QString::number(i));
        tile->setOnTap([this, i] { tapStamp(i); });
        grid->addWidget(tile, i / perRow, i % perRow);
        tiles_.push_back(tile);
    }
    // The empty column after the last tile takes the spare width, which keeps the tiles together
    // at the left.
    grid->setColumnStretch(perRow, 1);
    column->addLayout(grid);
    showStamps();
    return box;
}

QWidget* PassFormSection::pointsField()
{
    const ScreenTexts texts(this);
    MerovinTextFieldOptions options;
    options.controller = points_.get();
    options.label = texts::startingPoints(*texts);
    options.placeholder = QStringLiteral("0");
    options.keyboardType = MerovinKeyboardType::decimal;
    // Every edit passes through startingPointsFilter() before it is accepted. The text stays in
    // the controller, and value() turns it into a number only when the form reports.
    options.inputFormatters = {[](const QString&, const QString& next) { return startingPointsFilter(next); }};
    options.onChanged = [this](const QString&) { emitValue(); };
    auto* field = new MerovinTextField(options);
    field->setObjectName(QStringLiteral("start-points"));
    return field;
}

// Redraws the count and all tiles from stamps_. With 3 of 10, the text reads "3 / 10", the tiles
// at index 0 to 2 are filled, and the numbers run from 1 to 10.
void PassFormSection::showStamps()
{
    if (stampCount_ != nullptr) {
        stampCount_->setText(QStringLiteral("%1 / %2").arg(stamps_).arg(inputs_.stampTotal));
    }
    for (int i = 0; i < int(tiles_.size()); ++i) {
        StampTileLook look;
        look.filled = i < stamps_;
        look.number = i + 1;
        tiles_[i]->setLook(look);
        tiles_[i]->setImage(stampImage_, kMetrics.stampPicture, true);
    }
}

// The label exists only in the membership form. It is shown for a chosen plan unless that is an
// employee plan, and hidden otherwise.
void PassFormSection::showExpiry()
{
    if (expiry_ == nullptr) {
        return;
    }
    const bool shown = plan_ && plan_->type != MembershipType::employee;
    if (shown) {
        const QDateTime expiry = plan_->calculateExpirationDate();
        const ScreenTexts texts(this);
        expiry_->setText(texts::passFormExpiresOn(*texts, passFormExpiryDate(expiry.date())));
    }
    expiry_->setVisible(shown);
}

// The new count depends on both the tapped index and the present count; the tiles are redrawn
// before the owner hears of it.
void PassFormSection::tapStamp(int index)
{
    stamps_ = startingStampsAfterTap(index, stamps_);
    showStamps();
    emitValue();
}

// Clears the old plan first, so an empty or unknown id leaves none chosen. The match is copied,
// and the first one wins if ids repeat.
void PassFormSection::choosePlan(const QString& planId)
{
    plan_.reset();
    for (const MembershipPlan& plan : inputs_.plans) {
        if (plan.id == planId) {
            plan_ = plan;
            break;
        }
    }
    showExpiry();
    emitValue();
}

// An empty code is ignored, so the language chosen before stays in force.
void PassFormSection::chooseLocale(const QString& code)
{
    if (code.isEmpty()) {
        return;
    }
    locale_ = code;
    emitValue();
}

// Fetches the picture in the background. A status of 300 or more, undecodable data or an exception
// leaves the tiles as they are, and the form stays usable. A decoded picture is kept in
// stampImage_, so later redraws after a tap use it too; no value is reported, since the picture is
// not part of it.
QCoro::Task<> PassFormSection::loadStampImage(QString url)
{
    try {
        QCoro::Task<HttpResponse> fetching = inputs_.fetch(QUrl(url));
        const HttpResponse response = co_await std::move(fetching);
        QImage image;
        const bool decoded = response.status < 300 && image.loadFromData(response.body);
        if (decoded) {
            stampImage_ = image;
            showStamps();
        }
    } catch (const std::exception&) {
    }
}

} // namespace merovin
