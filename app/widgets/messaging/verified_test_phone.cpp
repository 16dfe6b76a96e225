/*
 * Lays out one verified number between its mark and its remove button, all fixed by the
 * constructor, so a change of the removing state or the callback needs a new row.
 */
#include "app/widgets/messaging/verified_test_phone.h"

#include "app/design/theme/merovin_font_specs.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_text.h"
#include "app/widgets/messaging/test_phone_verifier_metrics.h"

#include <QHBoxLayout>

namespace merovin {

VerifiedTestPhone::VerifiedTestPhone(const QString& phone, std::function<void()> onRemove, bool removing,
                                     const QString& removeKey, const QString& removeTip, QWidget* parent)
    : QWidget(parent)
{
    const TestPhoneVerifierMetrics& m = kTestPhoneVerifierMetrics;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(QMargins());
    row->setSpacing(m.markGap);
    row->addWidget(new MerovinIconView(MerovinIcon::rounded("check_circle"), m.markSize, QColor(m.verified)));
    auto* number = new MerovinText(phone, merovinFont(kTestPhoneNumberFont), QColor(m.text));
    // The number takes the spare width, which pushes the button to the row's end.
    row->addWidget(number, 1);
    remove_ = new MerovinIconButton(MerovinIcon::filled("close"), removeTip, std::move(onRemove), false, removing);
    remove_->setObjectName(removeKey);
    row->addWidget(remove_);
    // Keeps the row at least as tall as the button, also when the surrounding layout is short of
    // room.
    setMinimumHeight(remove_->sizeHint().height());
}

} // namespace merovin
