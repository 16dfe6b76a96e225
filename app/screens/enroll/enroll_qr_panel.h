#pragma once

#include "app/models/enroll_qr_brand.h"
#include "app/screens/enroll/enroll_hub_services.h"
#include "app/widgets/enroll_qr/enroll_qr_poster.h"
#include "platform/async/task_scope.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <optional>

class QComboBox;
class QVBoxLayout;

namespace merovin {

class EnrollQrPosterView;
class MerovinButton;

// The QR poster of one template: the design choice (remembered per template), the location of the link
// from four locations on, share, print and copy link. One export runs at a time.
class EnrollQrPanel : public QWidget {
    Q_OBJECT
public:
    EnrollQrPanel(TemplateRecord record, EnrollHubServices services, QWidget* parent = nullptr);

    EnrollQrDesign design() const { return design_; }
    const std::optional<QString>& chosenLocation() const { return location_; }
    bool busy() const { return busy_; }
    // The brand in use: the template's, at the chosen location.
    EnrollQrBrand brand() const;
    void choose(EnrollQrDesign design);
    void chooseLocation(const std::optional<QString>& locationId);
    void copyLink();
    void share();
    void print();

signals:
    void exportFinished();

private:
    enum class Action { share, print };
    void refresh();
    void rebuildLocationRow();
    void rebuildDesignRow();
    void run(Action action);
    void finish(const std::optional<QString>& failure);
    QString prefsKey() const;
    QString joinTitle() const;
    EnrollPosterTexts posterTexts() const;

    TemplateRecord record_;
    EnrollHubServices services_;
    EnrollQrBrand base_;
    EnrollQrDesign design_ = EnrollQrDesign::pass;
    // The design the cards showed as chosen when last built; a change animates from it.
    std::optional<EnrollQrDesign> shownDesign_;
    bool busy_ = false;
    std::optional<QString> location_;
    bool locationChosen_ = false;
    QImage logo_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* locationRow_ = nullptr;
    QWidget* designRow_ = nullptr;
    EnrollQrPosterView* preview_ = nullptr;
    MerovinButton* shareButton_ = nullptr;
    MerovinButton* printButton_ = nullptr;
    QWidget* linkText_ = nullptr;
    TaskScope scope_{this};
};

} // namespace merovin
