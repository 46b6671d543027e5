#pragma once

#include "data/LevelSetting.h"
#include "engine/actions/ActionTweenDelegate.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"
#include "level/PlanetLevelSetting.h"
#include "screens/PlanetConstants.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Dialog;

namespace engine {
class Label;
class Scene;
class Sprite;
namespace ui {
class Button;
class ScrollView;
} // namespace ui
} // namespace engine

namespace Koboru {

class TalkScene;

// The planet map, the scene a rocket trip lands on. It flies the rocket in from the star map and lands it,
// then shows the planet's surface with one point per level of the trip (locked, marked when a quest waits
// there), the sliding quest board with the hints of the running quest chains, the exploration percentage, the
// bag and food-can buttons and the landed rocket, which offers to end the trip. A trip has six level starts
// (cans), refilled by a rewarded video; a level is pushed as a scene over the map, and every return refreshes
// the points, the board and the tutorial step. Missing pictures and unknown levels show as empty parts or no
// point, never a failure.
class Planet : public engine::Layer, public engine::ActionTweenDelegate {
public:
    // Opens the level of a point: a new scene or null (the map then stays).
    using LevelSceneFactory = std::function<engine::Scene*(const std::string& levelKey, const std::string& npcId)>;

    static engine::Scene* createScene();
    static Planet* create();
    // The level scene's own createScene unless another is set; an empty factory restores it (tests).
    static void setLevelSceneFactory(LevelSceneFactory factory);

    // Stores the id and shows that planet's picture in the approach.
    void SetPlanetID(const std::string& planetId);
    void SetLevel(const std::vector<PlanetLevelSetting>& levels);

    // ---- Level points (PlanetPoints.cpp) ----
    void addLevelPoint();
    void UpdateLevelStatus();
    bool CheckLevelQuestStatus(const std::string& levelKey, const std::string& npcId) const;
    std::pair<std::string, bool> getItemFrameNameAndIsBlack(const std::string& levelKey,
                                                            const std::string& itemId) const;
    void LoadCan() { _cans = planet_map::kFullCans; }

    // ---- Arrival and departure (PlanetArrival.cpp) ----
    void SailToPlanet();
    void addRocketWithBezier();
    void LandToPlanet();
    void addRocket();
    void UpdateBeginnerDialog();
    void LeaveDialog();
    void fireRocket();

    // ---- Side panels (PlanetPanels.cpp) ----
    void UpdateQuestProgress();
    void AddQuestBar();
    void UpdateQuestScrollView();
    void LoadBag();
    void LoadFoodKitty();
    Dialog* GetRefillCanDialog();

    // ActionTweenDelegate: the music volume, whatever the key.
    void updateTweenAction(float value, const std::string& key) override;

    // Where the hint list stands in the board for a list `height` units tall, and whether it scrolls.
    struct HintListLayout {
        engine::Vec2 position;
        bool scrollBar = false;
    };
    static HintListLayout GetHintListLayout(int height);

    const std::string& getPlanetID() const { return _planetId; }
    const std::vector<PlanetLevelSetting>& getLevel() const { return _levels; }
    int getCans() const { return _cans; }
    void setCans(int cans) { _cans = cans; }
    bool isArrived() const { return _arrived; }
    // True once the departing rocket has left the screen.
    bool hasDeparted() const { return _departed; }
    engine::Node* getLevelPointContainer() const { return _container; }
    // The level points in the order they were made.
    std::vector<engine::ui::Button*> getLevelPoints() const;
    // The level-list entry a point was made for; null for a node that is no point.
    const PlanetLevelSetting* getPointLevel(const engine::ui::Button* point) const;
    engine::ui::Button* getRocketButton() const { return _rocketButton; }
    engine::Sprite* getRocketExhaust() const { return _exhaust; }
    engine::ui::ScrollView* getQuestScrollView() const { return _questScrollView; }
    engine::Sprite* getQuestBoard() const { return _questBoard; }
    engine::ui::Button* getQuestBoardTab() const { return _questBoardTab; }
    engine::Label* getExplorationLabel() const { return _explorationLabel; }
    engine::ui::Button* getBagButton() const { return _bagButton; }
    engine::ui::Button* getFoodButton() const { return _foodButton; }
    engine::Sprite* getTouchBlock() const { return _touchBlock; }

protected:
    Planet();
    ~Planet() override;
    bool init() override;
    void onEnter() override;

private:
    struct LevelPoint {
        engine::ui::Button* button = nullptr; // child of the container
        PlanetLevelSetting level;
    };

    // A talk of the story file over the map; `onEnd` (when set) runs when it ends.
    TalkScene* ShowTalk(const planet_map::TalkKey& talk, std::function<void(TalkScene*)> onEnd = {});
    void AddHint(const engine::Rect& rect, std::function<void()> onFinished = {});
    void OnLevelPointTapped(engine::ui::Button* point, const LevelSetting& setting, const PlanetLevelSetting& level);
    void OpenLevel(engine::ui::Button* point, const std::string& levelKey, const std::string& npcId);
    void ToggleQuestBoard();
    engine::Sprite* AddExhaust(engine::Node* rocket);
    void BlockTouches();
    void UnblockTouches();
    // The last step of the departure: the home room replaces the planet map.
    void OpenHomeRoom();

    engine::ui::Button* _rocketButton = nullptr;        // child
    engine::Sprite* _exhaust = nullptr;                 // child of the rocket shown now
    engine::ui::ScrollView* _questScrollView = nullptr; // child of the board
    engine::Sprite* _questBoard = nullptr;              // child
    engine::ui::Button* _questBoardTab = nullptr;       // child of the board
    engine::Label* _explorationLabel = nullptr;         // child
    engine::ui::Button* _bagButton = nullptr;           // child
    engine::ui::Button* _foodButton = nullptr;          // child
    engine::Node* _container = nullptr;                 // child
    engine::Sprite* _touchBlock = nullptr;              // child while the rocket flies
    std::string _planetId = "tapir";
    std::vector<PlanetLevelSetting> _levels;
    std::vector<LevelPoint> _points;
    bool _arrived = false;
    bool _departed = false;
    int _cans = 0;
    // The video's reward may come after the map is gone: its callback reaches the map only through this.
    std::shared_ptr<Planet*> _self;
};

} // namespace Koboru
