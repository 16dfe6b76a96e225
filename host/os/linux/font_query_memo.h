#pragma once

#include <fontconfig/fontconfig.h>

namespace merovin::host {

// Answers of fontconfig's substitution and match for patterns worked out ahead, for the executable's own
// FcConfigSubstitute and FcFontMatch, which stand in front of fontconfig's for the whole process. A pattern equal
// to one worked out under the same configuration gets that answer; any other goes to fontconfig.
namespace font_query_memo {

// Fontconfig's own functions.
FcBool substitute(FcConfig* config, FcPattern* pattern, FcMatchKind kind);
FcPattern* match(FcConfig* config, FcPattern* pattern, FcResult* result);

// Works out the toolkit's question about a new font engine for one face at one size: the pattern of its family,
// file, index and pixel size, substituted, given its defaults and matched; both answers are kept.
void prepare(const FcChar8* family, const FcChar8* file, int index, double pixelSize);

// How many questions have been answered from what was kept.
int answered();

// The bodies of the executable's FcConfigSubstitute and FcFontMatch: the kept answer, else fontconfig's.
FcBool substituteOrRecall(FcConfig* config, FcPattern* pattern, FcMatchKind kind);
FcPattern* matchOrRecall(FcConfig* config, FcPattern* pattern, FcResult* result);

} // namespace font_query_memo

} // namespace merovin::host
