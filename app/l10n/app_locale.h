#pragma once

#include <QString>

namespace merovin {

// A locale as the catalogue sees it: a language code with an optional script and region, nothing else.
struct AppLocale {
    QString language;
    QString script; // "Latn", "Hant"; empty when none
    QString region; // "PT", "TW", "419"; empty when none

    AppLocale() = default;
    AppLocale(QString languageCode, QString scriptCode = {}, QString regionCode = {})
        : language(std::move(languageCode)), script(std::move(scriptCode)), region(std::move(regionCode))
    {
    }

    // "pt_PT", "sr_Latn", "zh_Hant_TW".
    QString name() const { return join(u'_'); }
    // "pt-PT", "sr-Latn", "zh-Hant-TW".
    QString tag() const { return join(u'-'); }

    bool operator==(const AppLocale&) const = default;

private:
    QString join(QChar separator) const;
};

// The preferred value of a deprecated language code ("iw" -> "he", "in" -> "id", "mo" -> "ro"); others unchanged.
QString canonicalLanguageCode(const QString& language);
// The preferred value of a deprecated region code ("BU" -> "MM", "DD" -> "DE", "ZR" -> "CD"); others unchanged.
QString canonicalRegionCode(const QString& region);

} // namespace merovin
