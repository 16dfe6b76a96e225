#pragma once

#include <QString>
#include <QWidget>

namespace merovin {

// What a template hub card leads to while that part of a template has no screen of its own: the card's
// title and the template's name in an empty state.
class TemplateSectionScreen : public QWidget {
    Q_OBJECT
public:
    TemplateSectionScreen(const QString& section, const QString& templateName, QWidget* parent = nullptr);
};

} // namespace merovin
