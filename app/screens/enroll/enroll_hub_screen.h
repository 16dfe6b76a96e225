#pragma once

#include "app/screens/enroll/enroll_hub_services.h"

#include <QWidget>

class QStackedWidget;

namespace merovin {

class EnrollFormEditor;
class EnrollQrPanel;
class MerovinTabBar;

// The sign-up hub of one template: the QR tab (restarted whenever the live template's stored form
// changes) and the form tab, whose edit lives as long as the hub.
class EnrollHubScreen : public QWidget {
    Q_OBJECT
public:
    EnrollHubScreen(TemplateRecord record, EnrollHubServices services, QWidget* parent = nullptr);

    EnrollQrPanel* qrPanel() const { return panel_; }
    EnrollFormEditor* formEditor() const { return editor_; }
    void showTab(int index);

private:
    TemplateRecord live() const;
    void followTemplates();
    void restartPanel(const TemplateRecord& record);

    TemplateRecord record_;
    EnrollHubServices services_;
    Json shownForm_;
    MerovinTabBar* tabs_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QWidget* qrPage_ = nullptr;
    EnrollQrPanel* panel_ = nullptr;
    EnrollFormEditor* editor_ = nullptr;
};

} // namespace merovin
