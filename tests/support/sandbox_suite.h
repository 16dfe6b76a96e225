#pragma once

#include "tests/support/sandbox_process.h"

#include <gtest/gtest.h>

namespace merovin::test {

// A test suite that shares one sandbox process across its tests: started before the first, stopped
// after the last.
class SandboxSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sandbox_ = new SandboxProcess();
        if (!sandbox_->start()) {
            ADD_FAILURE() << "the sandbox did not start: " << sandbox_->errorString().toStdString();
        }
    }
    static void TearDownTestSuite()
    {
        delete sandbox_;
        sandbox_ = nullptr;
    }

    inline static SandboxProcess* sandbox_ = nullptr;
};

} // namespace merovin::test
