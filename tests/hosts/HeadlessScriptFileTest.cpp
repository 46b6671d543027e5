#include "engine/testing/TestEnvironment.h"
#include "headless/HeadlessHost.h"
#include "sample/EngineSample.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

// Scripts that must be refused before the run starts, and what the refusal prints.
namespace {

class HeadlessScriptFileTest : public ::testing::Test {
protected:
    void TearDown() override { engine::testing::resetEngine(); }

    // The exit code, with the standard error of the run in errors.
    int run(const std::string& scriptPath, std::string& errors) {
        HeadlessOptions options;
        options.scriptPath = scriptPath;
        options.dataDir = dir + "data/";
        sample::SampleApplication app;
        ::testing::internal::CaptureStderr();
        const int code = runHeadless(app, options);
        errors = ::testing::internal::GetCapturedStderr();
        return code;
    }

    std::string dir = engine::testing::makeTempDirectory("script-file");
};

// A folder opens as a stream and reads as nothing: it ran as an empty script and passed.
TEST_F(HeadlessScriptFileTest, AFolderIsNoScript) {
    std::string errors;
    EXPECT_EQ(run(dir, errors), 2);
    EXPECT_NE(errors.find("is a folder, not a script"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("ran "), std::string::npos) << "nothing may run";
}

TEST_F(HeadlessScriptFileTest, ABinaryScriptsBadLineIsPrintedEscaped) {
    const std::string script = dir + "binary.script";
    std::ofstream(script, std::ios::binary) << "wait 1\n\x1b]0;title\x07\x1b[2J\xff\x01 3\n";
    std::string errors;
    EXPECT_EQ(run(script, errors), 2);
    EXPECT_NE(errors.find(":2: unknown command \\x1B]0;title\\x07\\x1B[2J\\xFF\\x01"), std::string::npos) << errors;
    for (const char raw : {'\x1b', '\x07', '\xff', '\x01'}) {
        EXPECT_EQ(errors.find(raw), std::string::npos)
            << "a raw byte " << static_cast<int>(raw) << " reached the terminal";
    }
}

} // namespace
