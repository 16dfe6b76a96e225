/*
 * Implements the reader and template interfaces with fixed empty answers, so code written against
 * them runs without the real subsystems. LocalTemplateSelection is the exception: it holds a real
 * selection in memory and tells listeners about each change. The other classes emit no signals.
 */
#pragma once

#include "app/main/hooks/reader_hook.h"
#include "app/main/hooks/template_sources.h"

namespace merovin {

// Stand-ins used until the reader and template subsystems are in the program: no reader, no templates,
// no selection, no default template.
class NullReaderHook final : public ReaderHook {
public:
    using ReaderHook::ReaderHook;
    void setContext(QWidget*) override {}
    // Stores the callback, replacing an earlier one as the interface requires, but starts no loop
    // and doesn't call it.
    void startReadLoop(CardReadCallback callback) override { callback_ = std::move(callback); }
    bool isConnected() const override { return false; }
    void noteWindowRaisedByApp() override {}
    void onWindowFocused() override {}
    void onWindowBlurred() override {}

private:
    CardReadCallback callback_;
};

class EmptyTemplateList final : public TemplateListSource {
public:
    using TemplateListSource::TemplateListSource;
    // An empty array rather than a null value keeps the interface's promise of a list.
    Json templates() const override { return Json::array(); }
    void clear() override {}
};

// The selection lives as long as this object; nothing is written to disk.
class LocalTemplateSelection final : public TemplateSelectionSource {
public:
    using TemplateSelectionSource::TemplateSelectionSource;
    std::optional<QString> selectedTemplateId() const override { return id_; }
    std::optional<Json> storedTemplateData() const override { return data_; }
    void selectTemplate(const QString& id, const Json& data) override
    {
        id_ = id;
        data_ = data;
        // Sent after both fields are set, so listeners see an id and data that belong together.
        // Selecting the same id again also signals, as there is no comparison.
        emit changed();
    }
    void clearSelection() override
    {
        id_.reset();
        data_.reset();
        emit changed();
    }

private:
    std::optional<QString> id_;
    std::optional<Json> data_;
};

class NoDefaultTemplate final : public DefaultTemplateSource {
public:
    // Finishes without suspending and ignores the account id.
    QCoro::Task<bool> hasSelectedDefaultTemplate(std::optional<QString>) override { co_return false; }
    std::optional<QString> defaultTemplateId() const override { return std::nullopt; }
    std::optional<Json> defaultTemplateData() const override { return std::nullopt; }
    void clearDefaultTemplate() override {}
};

} // namespace merovin
