#pragma once

#include "app/models/template_record.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/templates_provider.h"
#include "app/screens/analytics/analytics_screen_services.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace merovin {

// Chooses the analytics of this desk's template selection: the loyalty analytics of one loyalty template
// (with pills to pick among several selected ids) or the analytics of the whole selected set. A screen is
// kept while its key (the template id, or the ids joined) stays; another key builds a fresh one.
class AnalyticsTab : public QWidget {
    Q_OBJECT
public:
    AnalyticsTab(GlobalTemplateProvider* selection, TemplatesProvider* templates, AnalyticsScreenServices services,
                 QWidget* parent = nullptr);

    // The trimmed, non-empty names of the templates among `ids`, by id; a later template replaces an earlier.
    static QMap<QString, QString> namesOf(const QStringList& ids, const TemplateList& templates);

    QWidget* shownScreen() const { return screen_; }
    const QString& shownKey() const { return key_; }

private:
    void rebuild();
    void pick(const QString& id);

    QPointer<GlobalTemplateProvider> selection_;
    QPointer<TemplatesProvider> templates_;
    AnalyticsScreenServices services_;
    std::optional<QString> picked_;
    QVBoxLayout* layout_;
    QPointer<QWidget> pills_;
    QPointer<QWidget> screen_;
    QString key_;
};

} // namespace merovin
