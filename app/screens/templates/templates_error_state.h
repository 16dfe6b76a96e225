#pragma once

#include <QString>

class QWidget;

namespace merovin {

class AppLocalizations;
class TemplatesProvider;

// The failure the templates holder reports, in the user's words: its own text, or the sign-in notice.
QString templatesErrorText(const AppLocalizations& texts, const QString& error);

// The kit's error state over the templates holder's failure: its retry refreshes the holder while it lives.
QWidget* templatesErrorState(TemplatesProvider* store, const QString& message, const QString& retryKey,
                             const QString& objectName);

} // namespace merovin
