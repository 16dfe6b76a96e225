/*
 * Turns a member record into a column of caption and value rows. The builder collects the rows
 * first, in the order phone, e-mail, creation date and remaining fields, and creates the card only
 * if there is at least one. Each row comes from detailRow(), with the phone row also carrying
 * shortcut buttons that pass a link to the launch callback. The code keeps no state of its own: a
 * changed record needs a newly built card.
 */
#include "app/screens/members/compact/compact_member_info_card.h"

#include "app/config/deployment_settings.h"
#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_tap_target.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/phone_texts.h"
#include "app/l10n/upper_case_label.h"
#include "app/models/compact_member_info.h"
#include "app/models/member_info_rules.h"
#include "app/screens/members/compact/compact_member_metrics.h"
#include "app/utils/date_formatter.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace merovin {

namespace {

// The key only forms the object names, so "phone" gives "member-info-phone" for the row and
// "member-info-value-phone" for its value. Widgets in trailing stand to the right of the value and
// become children of the row.
QWidget* detailRow(const QString& key, const QString& label, const QString& value, QList<QWidget*> trailing = {})
{
    const CompactMemberMetrics& m = kCompactMemberMetrics;
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("member-info-") + key);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(QMargins(0, m.gap, 0, m.gap));
    layout->setSpacing(m.gap);
    auto* caption = new MerovinText(upperCaseLabel(label, AppL10n::locale()), merovinFont(kCompactInfoCaptionFont),
                                    palette::color(palette::kSecondary));
    // Every row has its own layout, so a fixed caption width is what lines the values up in one
    // column.
    caption->setFixedWidth(m.labelColumn);
    layout->addWidget(caption);
    auto* shown = new MerovinText(value, merovinFont(MerovinFontRole::body), palette::color(palette::kWhite), 2);
    shown->setObjectName(QStringLiteral("member-info-value-") + key);
    layout->addWidget(shown, 1);
    for (QWidget* widget : trailing) {
        layout->addWidget(widget);
    }
    return row;
}

// The WhatsApp chat shortcut: a square button like its neighbours, its icon in WhatsApp's green.
QWidget* chatShortcut(std::function<void()> open)
{
    const CompactMemberMetrics& m = kCompactMemberMetrics;
    const ScreenTexts texts(nullptr);
    auto* chat = new MerovinTapTarget();
    chat->setObjectName(QStringLiteral("member-info-whatsapp"));
    chat->setFixedSize(m.shortcut, m.shortcut);
    chat->setToolTip(texts::whatsapp(*texts));
    chat->setAccessibleName(texts::whatsapp(*texts));
    chat->setCursor(Qt::PointingHandCursor);
    chat->setOnTap(std::move(open));
    // The icon is a plain child of the button, without a layout, so its position has to be worked
    // out by hand.
    auto* icon = new MerovinIconView(MerovinIcon::filled(QStringLiteral("chat")), m.badgeIcon,
                                     QColor::fromRgba(m.chatGreen), chat);
    // Centres the icon: with a button of 36 and an icon of 20, (36 - 20) / 2 leaves 8 pixels on
    // each side.
    icon->move((m.shortcut - m.badgeIcon) / 2, (m.shortcut - m.badgeIcon) / 2);
    return chat;
}

// Gives plain values as text. Doubles use Qt's default of six significant digits, so 72.5 reads
// "72.5", and booleans read "true" or "false" in every language. Null, lists, maps and other types
// give an empty text.
QString fieldText(const firestore::Value& value)
{
    if (value.isString()) {
        return QString::fromStdString(value.asString());
    }
    if (value.isInteger()) {
        return QString::number(value.asInteger());
    }
    if (value.isDouble()) {
        return QString::number(value.asDouble());
    }
    if (value.isBoolean()) {
        return value.asBool() ? QStringLiteral("true") : QStringLiteral("false");
    }
    return QString();
}

} // namespace

// Returns nullptr when there is nothing to show, so the caller must test the result. The card has
// no parent yet and belongs to the caller. launch is called without a check and must therefore
// hold a function; the buttons keep their own copies of it.
QWidget* buildCompactMemberInfoCard(const MemberRecord& member, const FormFieldList& enrolFields,
                                    const std::function<void(const QUrl&)>& launch)
{
    const ScreenTexts texts(nullptr);
    const LocalZone& zone = LocalZone::current();
    // The rows have no parent while they are collected; adding them to the card's layout below
    // makes the card their owner.
    QList<QWidget*> rows;
    const QString phone = recordText(member, "phone").value_or(QString());
    if (!phone.isEmpty()) {
        // Links carry "+" and the digits only, so no stored text reaches the handler's command line.
        const QString dialable = dialablePhone(phone);
        auto* call = new MerovinIconButton(MerovinIcon::filled(QStringLiteral("call")), texts::phone(*texts),
                                           [launch, dialable] { launch(QUrl(QStringLiteral("tel:") + dialable)); });
        call->setObjectName(QStringLiteral("member-info-call"));
        auto* text = new MerovinIconButton(MerovinIcon::filled(QStringLiteral("sms")), texts::phone(*texts),
                                           [launch, dialable] { launch(QUrl(QStringLiteral("sms:") + dialable)); });
        text->setObjectName(QStringLiteral("member-info-sms"));
        // The chat link is built from the stored phone text and the deployment's chat address, not
        // from the dialable form used for the two links above.
        const QUrl chatLink = whatsAppChatUrl(DeploymentSettings::build().whatsAppChatLink, phone);
        rows << detailRow(QStringLiteral("phone"), texts::phone(*texts), phone,
                          {call, text, chatShortcut([launch, chatLink] { launch(chatLink); })});
    }
    const QString email = recordText(member, "email").value_or(QString());
    if (!email.isEmpty()) {
        // The label the enrolment form gives its e-mail field comes first; the general word is
        // used when the form has none.
        const QString label = enrolLabelOfType(enrolFields, {QStringLiteral("email")}).value_or(texts::email(*texts));
        rows << detailRow(QStringLiteral("email"), label, email);
    }
    if (const firestore::Value* created = member.find("created"); created && !created->isNull()) {
        rows << detailRow(QStringLiteral("created"), texts::created(*texts), formatCompactMemberDate(*created, zone));
    }
    for (const MemberInfoField& field : additionalMemberFields(member, enrolFields)) {
        // A value that can be read as a date is shown as one; only the others go through
        // fieldText().
        const std::optional<QDate> date = compactFieldDate(field.value, zone);
        // The formatter takes a point in time, so the calendar day is turned into the moment it
        // starts in the same zone that was used to read it.
        const QString shown =
            date ? DateFormatter::formatDateOnly(DateValue(zone.startOfDay(*date))) : fieldText(field.value);
        rows << detailRow(field.key, field.label, shown);
    }
    // Tested before the card is created, so an empty card is never made and left without an owner.
    if (rows.isEmpty()) {
        return nullptr;
    }
    auto* card = new QWidget();
    card->setObjectName(QStringLiteral("member-info-card"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(QMargins());
    // The rows bring their own margins of 8 above and below, which already puts 16 pixels between
    // the contents of two neighbours.
    layout->setSpacing(0);
    for (QWidget* row : rows) {
        layout->addWidget(row);
    }
    return card;
}

} // namespace merovin
