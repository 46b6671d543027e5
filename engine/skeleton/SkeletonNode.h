#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/Skeleton.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AnimationClip;
class RegionAttachment;
class SkeletonData;

// A skeleton in the scene graph: poses its skeleton from the animation on track 0 every frame (time scaled,
// looping or holding the last pose) and draws one textured quad per slot that shows a picture, in slot order,
// tinted by the node's colour and opacity. The skeleton's origin sits at the node's origin; the content size
// stays zero, so the anchor point moves nothing. Unknown files or names leave it empty or unchanged, logged.
class SkeletonNode : public Node {
public:
    // Texture of an atlas page, by the page's path (the atlas's directory + the page's file name); the default
    // takes it from the TextureCache. The node keeps a reference. A null texture draws the page's quads in their
    // colour alone.
    using TextureLoader = std::function<Texture2D*(const std::string& path)>;

    static SkeletonNode* createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                            float scale = 1.0f);
    // Shares data already read, so many nodes can show one skeleton file.
    static SkeletonNode* createWithData(std::shared_ptr<const SkeletonData> data);
    // Replaces how page textures are found; an empty function restores the default.
    static void setTextureLoader(TextureLoader loader);

    Skeleton& getSkeleton() { return _skeleton; }
    const Skeleton& getSkeleton() const { return _skeleton; }
    const SkeletonData& getSkeletonData() const { return _skeleton.getData(); }
    const std::shared_ptr<const SkeletonData>& getSkeletonDataPointer() const { return _skeleton.getDataPointer(); }

    // Track 0 only. Starts the named animation from its beginning; what the previous one keyed returns to the
    // set-up pose first. False, with nothing changed, for an unknown name or another track.
    bool setAnimation(int trackIndex, const std::string& name, bool loop);
    // Stops the animation where it is.
    void clearTracks();
    // Empty when no animation runs.
    const std::string& getCurrentAnimationName() const;
    bool isLooping() const { return _loop; }
    // Seconds since the animation started (time-scaled), and where in the animation that falls.
    float getTrackTime() const { return static_cast<float>(_trackTime); }
    float getAnimationTime() const;
    // A non-looping animation that has reached its end.
    bool isAnimationComplete() const;
    // Playback speed; 1 is the animator's, 0 freezes. Values that are not finite are ignored.
    void setTimeScale(float timeScale);
    float getTimeScale() const { return _timeScale; }

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void updateWorldTransform();
    Bone* findBone(const std::string& name) { return _skeleton.findBone(name); }
    Slot* findSlot(const std::string& name) { return _skeleton.findSlot(name); }
    int findSlotIndex(const std::string& name) const { return _skeleton.findSlotIndex(name); }
    // The "default" skin's attachment of that name for the named slot, or null.
    std::shared_ptr<const RegionAttachment> getAttachment(const std::string& slotName,
                                                          const std::string& attachmentName) const;
    // Shows the named attachment on the named slot; an empty name clears it. False when nothing changed.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);

    const Texture2D* getPageTexture(int page) const;

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    explicit SkeletonNode(std::shared_ptr<const SkeletonData> data);
    ~SkeletonNode() override;
    bool init() override;

private:
    void applyAnimation();

    Skeleton _skeleton;
    std::vector<RefPtr<Texture2D>> _pageTextures;
    const AnimationClip* _clip = nullptr;
    bool _loop = false;
    double _trackTime = 0.0;
    float _timeScale = 1.0f;
};

} // namespace engine
