/*
 * Chooses the text shown while an AI draft is being made. The status line prefers a detail drawn
 * from the latest progress event, then the label of the last stage, then the reading label. The
 * stage list is built with withStage, and its earlier entries supply the labels of completed
 * steps.
 */
#include "app/models/ai_progress_texts.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/wizard_texts.h"

namespace merovin::ai_progress {

QString readingLabel(const AppLocalizations& texts, AiDraftSource source)
{
    switch (source) {
    case AiDraftSource::instagram:
        return texts::wizardAiStepReadingInstagram(texts);
    case AiDraftSource::facebook:
        return texts::wizardAiStepReadingFacebook(texts);
    case AiDraftSource::website:
        break;
    }
    return texts::wizardAiStepReadingSite(texts);
}

// Gives none for an unknown type, which lets callers skip or replace a stage that has no text.
std::optional<QString> stageLabel(const AppLocalizations& texts, const QString& type, Variant variant,
                                  AiDraftSource source)
{
    if (type == QLatin1String("reading_site")) {
        // The designer variant ignores the source, so the source matters only for the other
        // variant's reading step.
        return variant == Variant::designer ? texts::wizardAiStepReadingSite(texts) : readingLabel(texts, source);
    }
    if (type == QLatin1String("found_assets")) {
        return texts::wizardAiStepFoundAssets(texts);
    }
    if (type == QLatin1String("looking")) {
        return texts::wizardAiStepLooking(texts);
    }
    if (type == QLatin1String("designing")) {
        return texts::wizardAiStepDesigning(texts);
    }
    if (type == QLatin1String("tool")) {
        return texts::wizardAiStepTool(texts);
    }
    if (type == QLatin1String("revising")) {
        return texts::wizardAiStepRevising(texts);
    }
    if (type == QLatin1String("done")) {
        return texts::wizardAiStepDone(texts);
    }
    return std::nullopt;
}

std::optional<QString> detailLine(const AppLocalizations& texts, const std::optional<AiDraftProgress>& progress)
{
    if (!progress) {
        return std::nullopt;
    }
    const QString& type = progress->type;
    if (type == QLatin1String("found_assets")) {
        const std::optional<QString> name = progress->businessName();
        if (name && !name->isEmpty()) {
            const qint64 count = progress->assetCount().value_or(0);
            // A missing count reads as 0 and shows the name alone, so the text never speaks of
            // zero images.
            return count < 1 ? *name : texts::wizardAiFoundImages(texts, *name, count);
        }
        return std::nullopt;
    }
    if (type == QLatin1String("tool")) {
        // An absent tool name compares unequal to the text, so it gives none just as another tool
        // does.
        return progress->toolName() == QStringLiteral("upload_file_from_url")
                   ? std::optional(texts::wizardAiUploadingArtwork(texts))
                   : std::nullopt;
    }
    if (type == QLatin1String("looking")) {
        // No count, 0 or 1 gives the page text; from 2 images on the artwork is mentioned too.
        return progress->imageCount().value_or(0) < 2 ? texts::wizardAiLookingAtPage(texts)
                                                      : texts::wizardAiLookingAtPageAndArtwork(texts);
    }
    return std::nullopt;
}

QString statusLine(const AppLocalizations& texts, const QStringList& stages,
                   const std::optional<AiDraftProgress>& progress, Variant variant, AiDraftSource source)
{
    if (const std::optional<QString> detail = detailLine(texts, progress)) {
        return *detail;
    }
    if (!stages.isEmpty()) {
        // Only the last stage is tried. If it has no label, the line falls back to the reading
        // text, not to the stage before it.
        if (const std::optional<QString> label = stageLabel(texts, stages.last(), variant, source)) {
            return *label;
        }
    }
    return variant == Variant::designer ? texts::wizardAiStepReadingSite(texts) : readingLabel(texts, source);
}

QStringList completedLabels(const AppLocalizations& texts, const QStringList& stages)
{
    QStringList labels;
    // The last stage is taken as still running and left out, so reading_site, looking, designing
    // gives the labels of the first two. An empty list or a single stage gives none.
    for (qsizetype i = 0; i + 1 < stages.size(); ++i) {
        if (const std::optional<QString> label = stageLabel(texts, stages[i], Variant::designer)) {
            labels.append(*label);
        }
    }
    return labels;
}

QStringList withStage(QStringList stages, const QString& type)
{
    // Merges only repeats in a row: tool after tool is dropped, but tool, revising, tool keeps all
    // three, so a step can appear twice.
    if (stages.isEmpty() || stages.last() != type) {
        stages.append(type);
    }
    return stages;
}

} // namespace merovin::ai_progress
