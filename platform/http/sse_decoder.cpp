/*
 * Turns the byte chunks of an event stream into frames, wherever the chunks are cut. feed()
 * decodes the bytes, consume() cuts the text into lines, and endLine() collects data values and
 * emits a frame at a blank line. Unfinished characters, lines and frames wait in the members for
 * the next call, so chunks must come in stream order, with finish() after the last.
 */
#include "platform/http/sse_decoder.h"

namespace merovin {

namespace {

bool isLeadingWhiteSpace(char16_t c)
{
    switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

// Whether `tail` (the last bytes of a stream) ends inside a UTF-8 sequence.
bool endsInsideSequence(QByteArrayView tail)
{
    // `trailing` counts the bytes from the end up to this one. For E2 82 the lead byte is met at 2
    // while its length is 3, so the sequence is cut; E2 82 AC reaches 3 and is whole.
    for (qsizetype i = tail.size() - 1, trailing = 1; i >= 0; --i, ++trailing) {
        const auto byte = static_cast<unsigned char>(tail[i]);
        if ((byte & 0xC0) == 0x80) {
            continue; // a continuation byte
        }
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > trailing;
    }
    return false;
}

} // namespace

SseDecoder::SseDecoder() : utf8_(QStringDecoder::Utf8)
{
}

QString SseDecoder::trimLeadingWhiteSpace(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size() && isLeadingWhiteSpace(text[start].unicode())) {
        ++start;
    }
    return text.sliced(start).toString();
}

qsizetype SseDecoder::pendingSize() const
{
    // The line under way counts in full, prefix included: after a finished `data: ab`, an open
    // `data: c` makes 2 + 7 = 9.
    qsizetype size = line_.size();
    for (const QString& line : dataLines_) {
        size += line.size();
    }
    return size;
}

QStringList SseDecoder::feed(QByteArrayView chunk)
{
    QStringList frames;
    const QString text = utf8_.decode(chunk);
    error_ = error_ || utf8_.hasError();
    // Three bytes suffice, since an unfinished UTF-8 sequence has at most three of its four.
    tail_ = (tail_ + chunk.toByteArray()).right(3);
    consume(text, frames);
    return frames;
}

QStringList SseDecoder::finish()
{
    QStringList frames;
    if (endsInsideSequence(tail_)) {
        error_ = true;
    }
    tail_.clear();
    // Must come before the frame is joined, so that an unterminated last data line becomes part of
    // it.
    if (!line_.isEmpty()) {
        endLine(frames);
    }
    if (!dataLines_.isEmpty()) {
        frames.append(dataLines_.join(QLatin1Char('\n')));
        dataLines_.clear();
    }
    afterCr_ = false;
    return frames;
}

void SseDecoder::consume(QStringView text, QStringList& frames)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Without this skip the LF would count as a blank line and end the frame too early.
        if (c == QLatin1Char('\n') && afterCr_ && i == start && line_.isEmpty()) {
            // The LF of a CRLF whose CR ended the previous line.
            afterCr_ = false;
            start = i + 1;
            continue;
        }
        afterCr_ = false;
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            line_ += text.sliced(start, i - start);
            endLine(frames);
            afterCr_ = c == QLatin1Char('\r');
            start = i + 1;
        }
    }
    line_ += text.sliced(start);
}

void SseDecoder::endLine(QStringList& frames)
{
    const QString line = std::exchange(line_, QString());
    if (line.isEmpty()) {
        // Blank lines in a row give no empty frames, but a bare `data:` adds an empty value and so
        // does produce one.
        if (!dataLines_.isEmpty()) {
            frames.append(dataLines_.join(QLatin1Char('\n')));
            dataLines_.clear();
        }
        return;
    }
    if (line.startsWith(QLatin1String("data:"))) {
        dataLines_.append(trimLeadingWhiteSpace(QStringView(line).sliced(5)));
    }
}

} // namespace merovin
