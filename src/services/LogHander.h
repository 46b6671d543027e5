#pragma once

#include <memory>
#include <string>

namespace Koboru {

// Sends the game's analytics events and screen names to the analytics service. It keeps no state of its own;
// every call goes straight to the active engine::services::Analytics.
class LogHander {
public:
    // The service's standard item-id and value parameter names.
    static constexpr const char* kItemIdParameter = "item_id";
    static constexpr const char* kValueParameter = "value";

    static LogHander& getInstance();
    static void destroyInstance(); // tests

    // "get_item": an item obtained, by its id in decimal, and how many.
    void AddItem(const std::string& itemId, int n);
    // "get_system_item": a record counter raised, by its name, and by how much.
    void AddSystemItem(const std::string& name, int n);
    // "share_fb": a photo share was started.
    void AddShare();
    // The screen, sent as both screen name and screen class.
    void SetScreenName(const std::string& name);

    LogHander(const LogHander&) = delete;
    LogHander& operator=(const LogHander&) = delete;

private:
    LogHander() = default;
    ~LogHander() = default;
    friend struct std::default_delete<LogHander>;
};

} // namespace Koboru
