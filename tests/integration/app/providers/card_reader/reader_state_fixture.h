#pragma once

#include "tests/support/reader_tool_fixture.h"

#include <optional>
#include <vector>

namespace merovin::test {

// The signed-in account as the holder reads it; tells the holder when it changes.
class AccountStub : public QObject {
    Q_OBJECT
public:
    ReaderAccountInputs inputs;
    void change() { emit changed(); }
signals:
    void changed();
};

// The reader rig with an account the test changes and no templates; records every read the holder hands on.
class ReaderStateFixture : public ReaderToolFixture {
protected:
    void SetUp() override
    {
        account_.inputs.effectiveAccountId = QStringLiteral("acct-1");
        ReaderToolFixture::SetUp();
    }

    CardReaderContext readerContext() override
    {
        CardReaderContext context;
        context.account = [this] { return std::optional<ReaderAccountInputs>(account_.inputs); };
        context.templates = [] { return std::optional<TemplateList>(TemplateList()); };
        context.userSource = &account_;
        return context;
    }

    struct Read {
        QString payload;
        std::optional<QString> walletType;
    };

    // Starts reading with a callback that records every read, and waits for the connection.
    void startAndConnect()
    {
        holder_->startReading([this](const QString& payload, const std::optional<QString>& walletType) {
            reads_.push_back({payload, walletType});
        });
        ASSERT_TRUE(pumpUntil([this] { return holder_->isConnected() && holder_->isPolling(); }))
            << mainLog().toStdString();
    }

    AccountStub account_;
    std::vector<Read> reads_;
};

} // namespace merovin::test
