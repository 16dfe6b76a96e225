#pragma once

#include <QString>
#include <QWidget>
#include <vector>

class QBoxLayout;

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

// One place in a column of kept rows: a row (with its alignment and stretch), a fixed space or a stretch.
struct WizardPlace {
    QWidget* row = nullptr;
    Qt::Alignment alignment{};
    int space = 0;
    int stretch = 0;
};
WizardPlace wizardSpace(int size);
WizardPlace wizardStretch();

// Lays out the places in `layout` in this order, relaid only when they change; the rows it no longer shows are
// taken out, not deleted (the KeptRows that made them delete them).
void showWizardRows(QBoxLayout* layout, const std::vector<WizardPlace>& places);

} // namespace merovin
