#include "app/screens/login/login_text_field.h"

#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/screens/login/login_colours.h"
#include "app/screens/login/login_field_box.h"
#include "app/screens/login/login_metrics.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace merovin {

LoginTextField::LoginTextField(const QString& objectName, QWidget* parent)
    : QWidget(parent), label_(new QLabel(this)), box_(new LoginFieldBox(this)), errorLabel_(new QLabel(this))
{
    // The input is made inside its box with its font, so that it lays out its text in no other.
    box_->setFont(merovinFont(MerovinFontRole::lead));
    edit_ = new QLineEdit(box_);
    setObjectName(objectName);
    edit_->setObjectName(objectName + QStringLiteral("-input"));
    box_->setObjectName(QStringLiteral("login-field-box"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kLoginMetrics.fieldLabelGap);
    label_->setFont(merovinFont(kSignInSmallFont));
    column->addWidget(label_);
    auto* row = new QHBoxLayout(box_);
    row->setContentsMargins(kLoginMetrics.fieldPadding);
    row->addWidget(edit_, 1);
    box_->setFixedHeight(kLoginMetrics.fieldHeight);
    column->addWidget(box_);
    edit_->setFont(merovinFont(MerovinFontRole::lead));
    edit_->setFrame(false);
    QPalette clear = edit_->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    edit_->setPalette(clear);
    edit_->installEventFilter(this);
    errorLabel_->setObjectName(objectName + QStringLiteral("-error"));
    errorLabel_->setFont(merovinFont(MerovinFontRole::caption));
    errorLabel_->setWordWrap(true);
    setTextColour(*errorLabel_, palette::color(palette::kError));
    errorLabel_->hide();
    column->addWidget(errorLabel_);
    restyle();
}

void LoginTextField::setLabel(const QString& label)
{
    label_->setText(label);
}

void LoginTextField::setHint(const QString& hint)
{
    edit_->setPlaceholderText(hint);
}

void LoginTextField::setError(const std::optional<QString>& error)
{
    error_ = error;
    errorLabel_->setText(error.value_or(QString()));
    errorLabel_->setVisible(error.has_value());
    restyle();
}

void LoginTextField::setFieldEnabled(bool enabled)
{
    edit_->setEnabled(enabled);
    restyle();
}

void LoginTextField::setObscurable(bool obscured, std::function<void()> onToggle)
{
    onToggle_ = std::move(onToggle);
    edit_->setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
    if (!eye_) {
        eye_ = new QToolButton(box_);
        eye_->setObjectName(objectName() + QStringLiteral("-eye"));
        eye_->setAutoRaise(true);
        eye_->setCursor(Qt::PointingHandCursor);
        eye_->setStyleSheet(QStringLiteral("QToolButton{border:none;background:transparent;}"));
        box_->layout()->addWidget(eye_);
        connect(eye_, &QToolButton::clicked, this, [this] {
            if (onToggle_) {
                onToggle_();
            }
        });
    }
    const MerovinIcon icon =
        MerovinIcon::outlined(obscured ? QStringLiteral("visibility_off") : QStringLiteral("visibility"));
    eye_->setIcon(QIcon(merovinIconPixmap(icon, kLoginMetrics.eyeIcon, palette::color(palette::kSecondary), 2)));
    eye_->setIconSize(QSize(kLoginMetrics.eyeIcon, kLoginMetrics.eyeIcon));
}

bool LoginTextField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut ||
                             event->type() == QEvent::EnabledChange)) {
        restyle();
    }
    return QWidget::eventFilter(watched, event);
}

void LoginTextField::restyle()
{
    const bool enabled = edit_->isEnabled();
    const bool focused = edit_->hasFocus();
    const Look look{enabled, focused, error_.has_value()};
    // Only a changed look repaints the box and the input.
    if (look_ == look) {
        return;
    }
    look_ = look;
    QColor outline = palette::color(palette::kStrongLine);
    int width = 1;
    if (error_) {
        outline = palette::color(palette::kError);
        width = focused ? 2 : 1;
    } else if (focused) {
        outline = palette::color(palette::kWhite);
        width = 2;
    }
    if (!enabled) {
        outline = palette::withOpacity(palette::kStrongLine, 0.5);
    }
    box_->setOutline(outline, width);
    // The hint shows in the text's colour at half its opacity.
    const QColor text = enabled ? palette::color(palette::kWhite) : palette::withOpacity(palette::kWhite, 0.45);
    QColor hint = text;
    hint.setAlpha((text.alpha() + 1) / 2);
    QPalette colours = edit_->palette();
    colours.setColor(QPalette::Text, text);
    colours.setColor(QPalette::PlaceholderText, hint);
    edit_->setPalette(colours);
    setTextColour(*label_, error_ ? palette::color(palette::kError) : palette::color(palette::kLight));
}

} // namespace merovin
