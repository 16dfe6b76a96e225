/*
 * Writes a locale as text and replaces deprecated language and region codes through fixed tables.
 * The tables are built on first use and only read afterwards.
 */
#include "app/l10n/app_locale.h"

#include <QHash>

namespace merovin {

QString AppLocale::join(QChar separator) const
{
    // Empty parts bring no separator: "zh", "Hant", "TW" with '_' gives "zh_Hant_TW", while "pt"
    // with no script and region "PT" gives "pt_PT".
    QString s = language;
    if (!script.isEmpty())
        s += separator + script;
    if (!region.isEmpty())
        s += separator + region;
    return s;
}

QString canonicalLanguageCode(const QString& language)
{
    // Deprecated language subtags of the IANA registry with their preferred values.
    static const QHash<QString, QString> preferred{
        {"in", "id"},   {"iw", "he"},   {"ji", "yi"},   {"jw", "jv"},   {"mo", "ro"},   {"aam", "aas"}, {"adp", "dz"},
        {"aue", "ktz"}, {"ayx", "nun"}, {"bgm", "bcg"}, {"bjd", "drl"}, {"ccq", "rki"}, {"cjr", "mom"}, {"cka", "cmr"},
        {"cmk", "xch"}, {"coy", "pij"}, {"cqu", "quh"}, {"drh", "khk"}, {"drw", "prs"}, {"gav", "dev"}, {"gfx", "vaj"},
        {"ggn", "gvr"}, {"gti", "nyc"}, {"guv", "duz"}, {"hrr", "jal"}, {"ibi", "opa"}, {"ilw", "gal"}, {"jeg", "oyb"},
        {"kgc", "tdf"}, {"kgh", "kml"}, {"koj", "kwv"}, {"krm", "bmf"}, {"ktr", "dtp"}, {"kvs", "gdj"}, {"kwq", "yam"},
        {"kxe", "tvd"}, {"kzj", "dtp"}, {"kzt", "dtp"}, {"lii", "raq"}, {"lmm", "rmx"}, {"meg", "cir"}, {"mst", "mry"},
        {"mwj", "vaj"}, {"myt", "mry"}, {"nad", "xny"}, {"ncp", "kdz"}, {"nnx", "ngv"}, {"nts", "pij"}, {"oun", "vaj"},
        {"pcr", "adx"}, {"pmc", "huw"}, {"pmu", "phr"}, {"ppa", "bfy"}, {"ppr", "lcq"}, {"pry", "prt"}, {"puz", "pub"},
        {"sca", "hle"}, {"skk", "oyb"}, {"tdu", "dtp"}, {"thc", "tpo"}, {"thx", "oyb"}, {"tie", "ras"}, {"tkk", "twm"},
        {"tlw", "weo"}, {"tmp", "tyj"}, {"tne", "kak"}, {"tnf", "prs"}, {"tsf", "taj"}, {"uok", "ema"}, {"xba", "cax"},
        {"xia", "acn"}, {"xkh", "waw"}, {"xsj", "suj"}, {"ybd", "rki"}, {"yma", "lrr"}, {"ymt", "mtm"}, {"yos", "zom"},
        {"yuu", "yug"}};
    // The match is exact and case-sensitive, so codes must come in lower case: "kzj" gives "dtp",
    // but "KZJ" comes back unchanged. There is a single lookup, which is enough because no
    // preferred value is itself a key; a new entry must point straight at the final code.
    return preferred.value(language, language);
}

QString canonicalRegionCode(const QString& region)
{
    static const QHash<QString, QString> preferred{{"BU", "MM"}, {"DD", "DE"}, {"FX", "FR"},
                                                   {"TP", "TL"}, {"YD", "YE"}, {"ZR", "CD"}};
    // Also a single exact lookup, here with upper-case keys: "TP" gives "TL", while "tp" or an
    // empty region is returned as it came.
    return preferred.value(region, region);
}

} // namespace merovin
