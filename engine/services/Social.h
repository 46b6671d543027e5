#pragma once

#include "engine/services/SocialListener.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::services {

// A photo share request: a title and the full path of the picture.
struct PhotoShare {
    std::string title;
    std::string imagePath;
    bool operator==(const PhotoShare&) const = default;
};

// The social half of the services stand-in: log-in with read permissions, whether a user is logged in, and a
// photo share dialog; results reach the one registered listener. getInstance() reaches the installed
// implementation; setInstance() installs another, resetInstance() returns to the local one.
class Social {
public:
    virtual ~Social() = default;

    // Replaces the listener; nullptr removes it.
    virtual void setListener(std::shared_ptr<SocialListener> listener) = 0;
    virtual void login(const std::vector<std::string>& readPermissions) = 0;
    virtual bool isLoggedIn() const = 0;
    // Whether the share dialog can show this request.
    virtual bool canPresent(const PhotoShare& share) const = 0;
    virtual void present(const PhotoShare& share) = 0;

    // The installed implementation; a LocalSocial is made on first use when none is.
    static Social& getInstance();
    static void setInstance(std::shared_ptr<Social> social);
    static void resetInstance();
};

} // namespace engine::services
