#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

#include <string>
#include <vector>

namespace engine {
class Label;
class Scale9Sprite;
class Sprite;
namespace ui {
class Button;
}
} // namespace engine

namespace Koboru {

// Layout of the collection card (design units; positions in the panel are from its bottom-left corner).
namespace collection_card {
constexpr const char* kTypeItem = "item";
constexpr const char* kTypeVisit = "visit";

constexpr const char* kPanelImage = "frame-gray.png";
inline constexpr engine::Rect kCapInsets{15, 15, 150, 150};
inline constexpr engine::Size kPanelSize{247, 335};
inline constexpr engine::Vec2 kPanelPosition{320, 180};
constexpr const char* kCloseImage = "X.png";
inline constexpr engine::Vec2 kClosePosition{222, 310};

inline constexpr engine::Vec2 kSpritePosition{123.5f, 271};
constexpr float kItemSpriteBox = 80.0f;
constexpr float kVisitSpriteBox = 100.0f;

constexpr float kNameFontSize = 15.0f;
inline constexpr engine::Vec2 kNamePosition{123.5f, 202};

constexpr float kDescribeFontSize = 12.5f;
inline constexpr engine::Size kDescribeSize{207, 35};
constexpr float kDescribeWrap = 201.0f;
inline constexpr engine::Vec2 kDescribePosition{20, 182};

// Detail line c sits 42 units below line c - 1: a bullet, then its text.
constexpr const char* kBulletImage = "text-point.png";
constexpr float kDetailPitch = 42.0f;
constexpr float kBulletX = 23.0f;
constexpr float kBulletFirstY = 131.5f;
constexpr float kDetailFontSize = 11.0f;
inline constexpr engine::Size kDetailSize{153, 19};
constexpr float kDetailWrap = 189.5f;
constexpr float kDetailX = 34.5f;
constexpr float kDetailFirstTop = 142.0f;

constexpr int kMaskZ = -1;
constexpr int kPanelZ = 0;
} // namespace collection_card

// The card the collection book opens for one entry: a grey panel with the entry's picture, name, description
// and a bulleted list of detail lines, over a dark mask. A touch on the mask outside the panel or the close
// button removes the card. An entry not yet earned ("mask detail") shows its picture as a black silhouette
// and its description centred. Type and mask detail are set before the picture and texts; a missing picture
// or frame leaves that part empty.
class CollectionInfo : public engine::Layer {
public:
    static CollectionInfo* create();

    // "item" or "visit": chooses the picture's box.
    void setType(const std::string& type) { _type = type; }
    const std::string& getType() const { return _type; }
    void setMaskDetail(bool masked) { _maskDetail = masked; }
    bool isMaskDetail() const { return _maskDetail; }

    // Places the picture, replacing an earlier one; null leaves the card without a picture.
    void setSprite(engine::Sprite* sprite);
    // A picture from a picture file or from a sprite frame; an unknown name leaves the card without one.
    void setSpriteFile(const std::string& path);
    void setSpriteFrameName(const std::string& frameName);
    void setName(const std::string& text);
    void setDescribe(const std::string& text);
    // Adds a bulleted line under the earlier ones.
    void AddDetail(const std::string& text);

    engine::Scale9Sprite* getPanel() const { return _panel; }
    engine::Sprite* getMask() const { return _mask; }
    engine::ui::Button* getCloseButton() const { return _closeButton; }
    engine::Sprite* getSprite() const { return _sprite; }
    engine::Label* getNameLabel() const { return _nameLabel; }
    engine::Label* getDescribeLabel() const { return _describeLabel; }
    const std::vector<engine::Label*>& getDetailLabels() const { return _detailLabels; }
    int getDetailCount() const { return _detailCount; }

protected:
    CollectionInfo() = default;
    bool init() override;

private:
    std::string _type;
    bool _maskDetail = false;
    int _detailCount = 0;
    engine::Scale9Sprite* _panel = nullptr;     // child
    engine::Sprite* _mask = nullptr;            // child
    engine::ui::Button* _closeButton = nullptr; // child of the panel
    engine::Sprite* _sprite = nullptr;          // child of the panel
    engine::Label* _nameLabel = nullptr;        // child of the panel
    engine::Label* _describeLabel = nullptr;    // child of the panel
    std::vector<engine::Label*> _detailLabels;  // children of the panel
};

} // namespace Koboru
