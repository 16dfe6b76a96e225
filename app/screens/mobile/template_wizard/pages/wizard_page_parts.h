#pragma once

#include <QString>
#include <QWidget>
#include <vector>

class QLayout;

namespace merovin {

// The parts every wizard page is built from.
QWidget* wizardTitle(const QString& text);
QWidget* wizardSubtitle(const QString& text);
QWidget* wizardLabel(const QString& text);
// The label with the info button whose sheet tells `body`.
QWidget* wizardLabelWithInfo(const QString& text, const QString& body);
// Equal-width widgets side by side, `gap` apart.
QWidget* wizardRow(const std::vector<QWidget*>& items);
// Fills the widget with the wizard's page colour.
void paintWizardBackground(QWidget* widget);
// Removes and deletes every item of the layout.
void clearWizardLayout(QLayout* layout);

} // namespace merovin
