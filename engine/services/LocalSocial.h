#pragma once

#include "engine/services/Social.h"

namespace engine::services {

// Desktop stand-in for the social service. Log-in always succeeds. A share the dialog can present (its picture
// file exists) is appended as one JSON line to a file in the writable directory and reported as a success:
//   {"type":"photo","title":"My Photo","image":"/full/path/Image_Save.png"}
// A share it cannot present, or one it cannot write, is reported as a failure. Results are delivered at once,
// from inside the call.
class LocalSocial : public Social {
public:
    static constexpr const char* kFileName = "shares.jsonl";

    void setListener(std::shared_ptr<SocialListener> listener) override { _listener = std::move(listener); }
    void login(const std::vector<std::string>& readPermissions) override;
    bool isLoggedIn() const override { return _loggedIn; }
    bool canPresent(const PhotoShare& share) const override;
    void present(const PhotoShare& share) override;

    const std::vector<std::string>& getGrantedPermissions() const { return _permissions; }
    // Resolved against the writable directory at each share, so a changed directory is followed.
    static std::string sharesFilePath();

private:
    std::shared_ptr<SocialListener> _listener;
    bool _loggedIn = false;
    std::vector<std::string> _permissions;
};

} // namespace engine::services
