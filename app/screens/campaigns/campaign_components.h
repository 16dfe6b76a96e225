#pragma once

#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_icon.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace merovin {

class AppLocalizations;

// The label of a campaign status; any status but active, paused and archived reads as a draft.
QString campaignStatusLabel(const AppLocalizations& texts, const QString& status);
// The colour of a campaign status.
QColor campaignStatusColor(const QString& status);

// A rounded badge naming a campaign's status in its colour.
class CampaignStatusPill : public MerovinBox {
    Q_OBJECT
public:
    explicit CampaignStatusPill(const QString& status, QWidget* parent = nullptr);
    QString label() const { return label_; }

private:
    QString label_;
};

// A square icon tile: white on the accent gradient when active, grey on the card colour otherwise.
class CampaignIconTile : public QWidget {
    Q_OBJECT
public:
    CampaignIconTile(const MerovinIcon& icon, bool active, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool active_;
};

// A single-choice card with an icon tile, a title and a two-line description.
QWidget* campaignChoiceCard(const MerovinIcon& icon, const QString& title, const QString& description, bool selected,
                            std::function<void()> onTap);

// A phone notification look-alike; with the placeholder flag both texts are dimmed.
class CampaignNotificationPreview : public QWidget {
    Q_OBJECT
public:
    CampaignNotificationPreview(const QString& title, const QString& body, bool placeholder, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

struct CampaignDetailRowData {
    MerovinIcon icon = {};
    QString label = {};
    QString value = {};
    QString secondary = {};
    QString link = {};
    bool linkMono = false;
    QString warning = {};
};

// A selectable label-and-value row of a campaign.
QWidget* campaignDetailRow(const CampaignDetailRowData& data);

// The heading of a wizard step, with an optional subtitle.
QWidget* campaignStepHeader(const QString& title, const QString& subtitle = {});
// An upper-cased caption above a group of inputs.
QWidget* campaignSectionLabel(const QString& text);
// An amber warning line behind a warning icon.
QWidget* campaignWarningLine(const QString& text);
// Small grey text over several lines.
QWidget* campaignHint(const QString& text);

} // namespace merovin
