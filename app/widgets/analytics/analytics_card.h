#pragma once

#include <QMargins>
#include <QString>
#include <QWidget>

namespace merovin {

// The content inside a margin on the dark card fill, with a hairline border and rounded corners.
class AnalyticsCard : public QWidget {
    Q_OBJECT
public:
    AnalyticsCard(QWidget* content, const QMargins& margins, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// A titled group of the analytics screens: the title in upper case (by the rules of the catalogue locale
// `localeName`) above a card with the content.
class AnalyticsSection : public QWidget {
    Q_OBJECT
public:
    AnalyticsSection(const QString& title, QWidget* content, const QString& localeName, QWidget* parent = nullptr);
};

// A full-width rule in the hairline colour between the parts of an analytics page.
QWidget* analyticsHairline();

} // namespace merovin
