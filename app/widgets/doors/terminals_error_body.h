#pragma once

#include <QWidget>

namespace merovin {

// The error panel of the compact door and location views: an error icon, the title and the detail, centred.
class TerminalsErrorBody : public QWidget {
    Q_OBJECT
public:
    TerminalsErrorBody(const QString& title, const QString& detail, QWidget* parent = nullptr);
};

} // namespace merovin
