#pragma once

#include "data/Util.h"
#include "engine/io/UserDefault.h"
#include "engine/services/Analytics.h"
#include "engine/services/RecordingAnalytics.h"
#include "engine/testing/TestEnvironment.h"
#include "record/GameRecord.h"
#include "record/RecordSection.h"
#include "record/TimeStamp.h"
#include "services/LogHander.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace record_test {

// Record, user, clock, analytics and engine back to a fresh process state.
inline void resetRecordState() {
    Koboru::GameRecord::destroyInstance();
    Koboru::TimeStamp::destroyInstance();
    Koboru::LogHander::destroyInstance();
    engine::services::Analytics::resetInstance();
    engine::testing::resetEngine();
}

// Base of the record tests: an empty store in a fresh writable directory, and analytics recorded in memory.
class RecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetRecordState();
        analytics = engine::services::RecordingAnalytics::install();
    }
    void TearDown() override { resetRecordState(); }

    static engine::UserDefault& store() { return engine::UserDefault::getInstance(); }
    // Drops the record and loads it again from the store.
    static Koboru::GameRecord& reload() {
        Koboru::GameRecord::destroyInstance();
        return Koboru::GameRecord::getInstance();
    }
    // The deciphered JSON text of a stored section.
    static std::string storedJson(const std::string& key) {
        return Util::DecryptString(store().getStringForKey(key), Koboru::kRecordKey);
    }

    engine::testing::ScopedWritableDirectory writable;
    std::shared_ptr<engine::services::RecordingAnalytics> analytics;
};

} // namespace record_test
