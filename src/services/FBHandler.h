#pragma once

#include <memory>
#include <string>

namespace Koboru {

class FBListener;

// The game's gate to the social service: logs the player in with the read permission "email" and shares a
// picture file through the share dialog. It keeps no game state; results only reach FBListener's log lines and
// are never reported back to the game. Main thread only.
class FBHandler {
public:
    // Title of every shared photo.
    static constexpr const char* kPhotoTitle = "My Photo";
    static constexpr const char* kReadPermission = "email";

    // The first call creates the handler and its FBListener and registers the listener with the active social
    // service.
    static FBHandler& getInstance();
    // Unregisters the listener and drops the handler (tests). Call it before the services are reset.
    static void destroyInstance();

    // Asks the service to log in with the read permissions ["email"].
    void Login();
    // Whether a user is logged in.
    bool CheckLogin();
    // Opens the share dialog for the picture at the full path `path` when the service can present it;
    // otherwise does nothing.
    void FireShardPicture(const std::string& path);

    // The photo book's share button: when logged in, shares the picture and sends "share_fb" (even when the
    // dialog cannot present it); otherwise only starts the log-in, and the player taps again once logged in.
    void ShareRoomPhoto(const std::string& path);

    FBHandler(const FBHandler&) = delete;
    FBHandler& operator=(const FBHandler&) = delete;

private:
    FBHandler();
    ~FBHandler();
    friend struct std::default_delete<FBHandler>;

    std::shared_ptr<FBListener> _listener;
};

} // namespace Koboru
