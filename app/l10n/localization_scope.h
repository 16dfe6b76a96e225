#pragma once

#include <memory>

#include <QObject>
#include <QPointer>

#include "app/l10n/app_localizations.h"

class QTranslator;
class QWidget;

namespace merovin {

class LocalizationProvider;

// The localisation scope of a view tree: holds the catalogue of the provider's locale for every widget under
// `root`, loads a new one whenever the provider notifies, switches the layout direction for right-to-left
// languages and installs the toolkit's own texts. Widgets find it with AppLocalizations::of(widget).
class LocalizationScope : public QObject {
    Q_OBJECT

public:
    // Becomes a child of `root`; follows `provider`, which must outlive it.
    LocalizationScope(QWidget* root, LocalizationProvider* provider);
    ~LocalizationScope() override;

    const AppLocalizations& texts() const { return *texts_; }
    LocalizationProvider* provider() const { return provider_; }

    // The nearest scope at or above `widget`; none outside a scope.
    static LocalizationScope* of(const QWidget* widget);

signals:
    // A new catalogue is in place.
    void changed();

private:
    void reload();

    QPointer<QWidget> root_;
    LocalizationProvider* provider_;
    std::unique_ptr<AppLocalizations> texts_;
    std::unique_ptr<QTranslator> kitTexts_;
};

} // namespace merovin
