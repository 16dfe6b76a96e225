/*
 * Upper-cases label text along one of three paths chosen by the canonical language code. Turkish
 * and Azerbaijani get their dotted i replaced before the root-locale mapping, Greek goes through
 * its own loop over code points, and the other languages use the root mapping. The overload for a
 * locale name only parses it and calls the first one.
 */
#include "app/l10n/upper_case_label.h"

#include <vector>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "app/l10n/locale_resolution.h"

namespace merovin {

namespace {

QString fromIcu(const icu::UnicodeString& s)
{
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

icu::UnicodeString toIcu(const QString& s)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(s.utf16()), static_cast<int32_t>(s.size()));
}

QString upperRoot(const QString& text)
{
    icu::UnicodeString s = toIcu(text);
    s.toUpper(icu::Locale::getRoot());
    return fromIcu(s);
}

// True for a letter with distinct lower and upper forms; digits, spaces and punctuation map to
// themselves and count as uncased.
bool isCased(UChar32 c)
{
    return u_tolower(c) != u_toupper(c);
}

// Accented Greek vowels (and their capitals) to the capital without the accent; 0 for any other character.
UChar32 deaccented(UChar32 c)
{
    switch (c) {
    case u'\u03AC':
    case u'\u0386':
        return u'\u0391';
    case u'\u03AD':
    case u'\u0388':
        return u'\u0395';
    case u'\u03AE':
    case u'\u0389':
        return u'\u0397';
    case u'\u03AF':
    case u'\u038A':
        return u'\u0399';
    case u'\u03CC':
    case u'\u038C':
        return u'\u039F';
    case u'\u03CD':
    case u'\u038E':
        return u'\u03A5';
    case u'\u03CE':
    case u'\u038F':
        return u'\u03A9';
    case u'\u0390':
        return u'\u03AA';
    case u'\u03B0':
        return u'\u03AB';
    default:
        return 0;
    }
}

QString upperGreek(const QString& text)
{
    // Whole code points, so that the neighbours looked at below are characters and not halves of
    // surrogate pairs.
    std::vector<UChar32> cps;
    for (const char32_t c : text.toUcs4())
        cps.push_back(static_cast<UChar32>(c));
    icu::UnicodeString out;
    bool afterAccentedVowel = false;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const UChar32 c = cps[i];
        // An eta with accent standing alone is the word "ή" (or) and keeps its accent, which tells
        // it from the article "Η". Inside a word, as in "τιμή", it falls through and loses the
        // accent.
        if (c == u'\u03AE' || c == u'\u0389') {
            const bool casedBefore = i > 0 && isCased(cps[i - 1]);
            const bool casedAfter = i + 1 < cps.size() && isCased(cps[i + 1]);
            if (!casedBefore && !casedAfter) {
                out.append(static_cast<UChar32>(u'\u0389'));
                afterAccentedVowel = false;
                continue;
            }
        }
        if (const UChar32 plain = deaccented(c)) {
            out.append(plain);
            // Remembers that an accent was dropped, because the accent also showed that a
            // following iota or upsilon is a separate vowel. "ρολόι" becomes "ΡΟΛΟΪ": ό gives Ο
            // and sets the flag, then ι gives Ϊ. ΐ and ΰ keep their diaeresis and do not set it.
            afterAccentedVowel = plain != u'\u03AA' && plain != u'\u03AB';
            continue;
        }
        UChar32 upper = u_toupper(c);
        if (afterAccentedVowel && upper == u'\u0399')
            upper = u'\u03AA';
        else if (afterAccentedVowel && upper == u'\u03A5')
            upper = u'\u03AB';
        out.append(upper);
        afterAccentedVowel = false;
    }
    return fromIcu(out);
}

} // namespace

QString upperCaseLabel(const QString& text, const AppLocale& locale)
{
    const QString language = canonicalLanguageCode(locale.language);
    if (language == u"tr" || language == u"az") {
        QString dotted = text;
        // Must come before upperRoot, which would turn i into a dotless I: "iki" gives "İKİ". The
        // dotless ı needs no step of its own, as the root mapping already gives I.
        dotted.replace(u'i', QChar(0x0130));
        return upperRoot(dotted);
    }
    if (language == u"el")
        return upperGreek(text);
    QString upper = upperRoot(text);
    upper.replace(QChar(0x00DF), QStringLiteral("SS"));
    return upper;
}

QString upperCaseLabel(const QString& text, const QString& localeName)
{
    return upperCaseLabel(text, localeFromTag(localeName));
}

} // namespace merovin
