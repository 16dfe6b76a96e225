#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace merovin {

// The view shown in place of a view that failed to build: an error icon, "Something went wrong", the
// error text and the advice to restart, in the device's language.
QWidget* buildErrorPanel(const QString& errorDetails, QWidget* parent = nullptr);

// Builds a view with `build`; when that throws, the error is reported as a toolkit error and the error
// panel stands in its place.
QWidget* buildViewOrErrorPanel(const std::function<QWidget*(QWidget*)>& build, QWidget* parent);

} // namespace merovin
