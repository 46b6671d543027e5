/*
 * Logs each rewarded-video notification and forwards two of them to ADHander: the reward and the
 * start of closing. The handler is looked up through getInstance at each of those calls, so the
 * listener holds no pointer back to its owner.
 */
#include "services/IMListener.h"

#include "engine/base/Log.h"
#include "services/ADHander.h"

namespace Koboru {

namespace {

void logPlacement(const char* notification, const std::string& placement) {
    engine::logAt(engine::LogLevel::Debug, "%s name=%s", notification, placement.c_str());
}

} // namespace

void IMListener::onReceived(const std::string& placement) {
    logPlacement("adViewDidReceiveAd", placement);
}

void IMListener::onFailed(const std::string& placement, const std::string& message) {
    engine::logAt(engine::LogLevel::Debug, "%s name=%s, msg=%s", "adViewDidFailToReceiveAdWithError", placement.c_str(),
                  message.c_str());
}

void IMListener::onWillPresent(const std::string& placement) {
    logPlacement("adViewWillPresentScreen", placement);
}

// The cancel callback hangs on this notification alone; onDidDismiss only logs, so one closing
// does not run it twice.
void IMListener::onWillDismiss(const std::string& placement) {
    logPlacement("adViewWillDismissScreen", placement);
    ADHander::getInstance().CancelRewardAD(placement);
}

void IMListener::onDidDismiss(const std::string& placement) {
    logPlacement("adViewDidDismissScreen", placement);
}

void IMListener::onWillLeaveApplication(const std::string& placement) {
    logPlacement("adViewWillLeaveApplication", placement);
}

// The amount goes no further than the log: FinishRewardAD gets just the placement and currency.
void IMListener::onReward(const std::string& placement, const std::string& currency, double amount) {
    engine::logAt(engine::LogLevel::Debug, "%s name=%s currency=%s amount=%lf", "reward", placement.c_str(),
                  currency.c_str(), amount);
    ADHander::getInstance().FinishRewardAD(placement, currency);
}

} // namespace Koboru
