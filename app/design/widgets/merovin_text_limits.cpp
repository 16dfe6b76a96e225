/*
 * Counts and cuts text by grapheme clusters instead of QChars, so that "e" with a combining accent
 * takes one place and is not split.
 */
#include "app/design/widgets/merovin_text_limits.h"

#include <QTextBoundaryFinder>

namespace merovin {

int merovinGraphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // The finder returns -1 past the end, which also gives 0 for an empty text.
    while (finder.toNextBoundary() > 0) {
        ++count;
    }
    return count;
}

QString merovinGraphemePrefix(const QString& text, int count)
{
    if (count <= 0) {
        return {};
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    qsizetype position = 0;
    while (seen < count) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0) {
            return text;
        }
        position = next;
        ++seen;
    }
    return text.left(position);
}

QString merovinLimitEdit(const QString& oldText, const QString& newText, int maxLength)
{
    if (maxLength < 0 || merovinGraphemeCount(newText) <= maxLength) {
        return newText;
    }
    // With a limit of 5, inserting into "abcde" is refused, so its last letter is not pushed out.
    // Pasting "defg" after "abc" fills up to "abcde".
    if (merovinGraphemeCount(oldText) == maxLength) {
        return oldText;
    }
    return merovinGraphemePrefix(newText, maxLength);
}

MerovinInputFormatter merovinDigitsOnly()
{
    return [](const QString&, const QString& next) {
        QString digits;
        for (const QChar c : next) {
            if (c >= u'0' && c <= u'9') {
                digits.append(c);
            }
        }
        return digits;
    };
}

} // namespace merovin
