/*
 * Runs a single 640x360 scene that shows the engine's drawing, text, input and action features
 * side by side. The scene first paints its own textures and registers them as named sprite frames,
 * then builds the nodes that look those frames up by name. From then on the per-frame update moves
 * the boxes and drives the gray shader's brightness, while actions, the button and the scroll view
 * run by themselves. The render texture is painted once, from a scheduled callback. The
 * application class sets up the director and pauses or resumes it with the background state.
 */
#include "sample/EngineSample.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/ParticleSystemQuad.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace sample {

using namespace engine;

namespace {

// The boxes carry the tags 0 to kBoxes - 1, by which update finds them again.
constexpr int kBoxes = 5;
constexpr const char* kFont = "fonts/default.ttf";
// Where the game's font is not installed yet, Debian's CJK font serves the sample.
constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const Color3B kTextColour{124, 115, 127};

// A fragment program of our own: the picture in gray, brightened by a uniform.
constexpr const char* kGrayFragment = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_brightness;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * v_fragmentColor;
    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114)) * u_brightness;
    gl_FragColor = vec4(g, g, g, c.a);
}
)";

std::string fontFile() {
    return FileUtils::getInstance().isFileExist(kFont) ? std::string(kFont) : std::string(kFallbackFont);
}

// Pixels of a w x h RGBA picture drawn by a function of the pixel centre, premultiplied.
Texture2D* paintTexture(int w, int h, const std::function<Color4B(float, float)>& paint) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Sampling at the centre keeps shapes symmetric: in a 48 pixel frame, pixels 0 and 47
            // sit at 0.5 and 47.5, both 23.5 from the middle at 24.
            const Color4B c = paint(x + 0.5f, y + 0.5f);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            // The product is taken as int, so it does not overflow a byte before the division: 200
            // at alpha 128 gives 25600 / 255 = 100.
            p[0] = static_cast<uint8_t>(c.r * c.a / 255);
            p[1] = static_cast<uint8_t>(c.g * c.a / 255);
            p[2] = static_cast<uint8_t>(c.b * c.a / 255);
            p[3] = c.a;
        }
    }
    Texture2D* texture = Texture2D::create();
    texture->initWithData(rgba.data(), w, h, true, 1.0f);
    return texture;
}

// A small sheet of two frames and a frame picture for nine-slicing, made at run time so the sample needs no files.
void addSampleFrames() {
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    // Ball and box each leave 4 clear pixels to the sides of their 48 pixel half (24 - 20 for the
    // ball, 52 - 48 for the box), which keeps the neighbouring frame's colour away when a sprite's
    // edge is sampled.
    Texture2D* sheet = paintTexture(96, 48, [](float x, float y) {
        if (x < 48.0f) {
            const float dx = x - 24.0f, dy = y - 24.0f;
            return dx * dx + dy * dy <= 20.0f * 20.0f ? Color4B{240, 120, 90, 255} : Color4B{0, 0, 0, 0};
        }
        const bool inside = x > 52.0f && x < 92.0f && y > 4.0f && y < 44.0f;
        return inside ? Color4B{110, 200, 130, 255} : Color4B{0, 0, 0, 0};
    });
    frames.addSpriteFrame(SpriteFrame::createWithTexture(sheet, Rect{0, 0, 48, 48}), "sample-ball.png");
    frames.addSpriteFrame(SpriteFrame::createWithTexture(sheet, Rect{48, 0, 48, 48}), "sample-box.png");

    Texture2D* frame = paintTexture(48, 48, [](float x, float y) {
        // The distance to the nearest side: pixel centres 0.5, 1.5 and 2.5 fall below 3, which
        // makes a border three pixels wide.
        const float edge = std::min(std::min(x, 48.0f - x), std::min(y, 48.0f - y));
        if (edge < 3.0f) {
            return Color4B{124, 115, 127, 255};
        }
        return Color4B{250, 246, 238, 255};
    });
    frames.addSpriteFrame(SpriteFrame::createWithTexture(frame, Rect{0, 0, 48, 48}), "sample-frame.png");
}

// Coloured boxes bobbing up and down, a sheet's sprites under actions, CJK text, nine-slice frames, a button, a
// scroll view, particles, a custom fragment program and a render texture.
class SampleScene : public Scene {
public:
    static SampleScene* create() {
        auto* scene = new SampleScene();
        scene->init();
        scene->autorelease();
        return scene;
    }

    // Works from the summed time rather than from frame counts, so the speed does not depend on
    // the frame rate.
    void update(float dt) override {
        _time += dt;
        for (int i = 0; i < kBoxes; ++i) {
            if (Node* box = getChildByTag(i)) {
                // Heights swing between 40 and 80, each box 0.6 radians ahead of the one before:
                // at time 0 box 0 is at 60 and box 1 at about 71.
                box->setPositionY(60.0f + 20.0f * std::sin(_time * 2.0f + 0.6f * static_cast<float>(i)));
            }
        }
        // Null when the box sprite or the shader program could not be made; otherwise the
        // brightness runs from 0.7 to 1.3.
        if (_grayState) {
            _grayState->setUniformFloat("u_brightness", 1.0f + 0.3f * std::sin(_time * 3.0f));
        }
    }

protected:
    bool init() override {
        Scene::init();
        // Has to come before the panel, sprites and button below, which ask for these frames by
        // name.
        addSampleFrames();
        const std::string font = fontFile();
        addChild(LayerColor::create(Color4B{40, 44, 64, 255}), -1);

        // The red part goes 80, 115, 150, 185, 220. It must fit a byte, so a seventh box (80 + 35
        // * 6 = 290) would wrap round to a dark one.
        for (int i = 0; i < kBoxes; ++i) {
            LayerColor* box =
                LayerColor::create(Color4B{static_cast<uint8_t>(80 + 35 * i), 160, 200, 255}, 40.0f, 40.0f);
            box->setPosition(80.0f + 110.0f * static_cast<float>(i), 60.0f);
            addChild(box, 0, i);
        }

        // The insets keep 12 pixel corners unstretched, enough to hold the 3 pixel border. At
        // 300x110 the 24x24 middle grows to 276x86.
        Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrameName("sample-frame.png", Rect{12, 12, 24, 24});
        if (panel) {
            panel->setPreferredSize(Size{300, 110});
            panel->setPosition(170, 285);
            addChild(panel);
        }
        _title = Label::createWithTTF("Koboru 貓咪太空人", font, 24);
        _title->setTextColor(Color4B{kTextColour, 255});
        _title->setPosition(170, 310);
        addChild(_title, 1);
        Label* subtitle = Label::createWithTTF("引擎示範：精靈、文字、按鈕", font, 14);
        subtitle->setTextColor(Color4B{kTextColour, 255});
        subtitle->setPosition(170, 270);
        addChild(subtitle, 1);

        if (Sprite* ball = Sprite::createWithSpriteFrameName("sample-ball.png")) {
            ball->setPosition(400, 300);
            // The two moves cancel out, so the loop does not drift: x goes from 400 to 550 and
            // back every two seconds. Easing out and then in makes the ball slow down at the right
            // end and turn fastest at the left. The closing nullptr ends the argument list.
            ball->runAction(RepeatForever::create(
                Sequence::create(EaseSineOut::create(MoveBy::create(1.0f, Vec2{150, 0})),
                                 EaseSineIn::create(MoveBy::create(1.0f, Vec2{-150, 0})), nullptr)));
            addChild(ball, 2);
        }
        if (Sprite* box = Sprite::createWithSpriteFrameName("sample-box.png")) {
            box->setPosition(480, 240);
            box->runAction(RepeatForever::create(RotateBy::create(2.0f, 360.0f)));
            // The varyings in kGrayFragment must carry the names and types the vertex program
            // writes, or the two do not link. Without a program the box keeps its ordinary
            // drawing.
            if (GLProgram* program =
                    GLProgram::createWithByteArrays(GLProgram::positionTextureColorNoMVPVertex(), kGrayFragment)) {
                _grayState = GLProgramState::create(program);
                box->setGLProgramState(_grayState);
            }
            addChild(box, 2);
        }

        ui::Button* button = ui::Button::create("sample-frame.png", "", "", ui::TextureResType::PLIST);
        button->setScale9Enabled(true);
        button->setCapInsets(Rect{12, 12, 24, 24});
        button->setContentSize(Size{120, 40});
        button->setTitleFontName(font);
        button->setTitleFontSize(16);
        button->setTitleColor(kTextColour);
        button->setTitleText("按我");
        // Centred here at 120x40, the button covers x 30 to 150 and y 160 to 200, the rectangle
        // kHintRect in PreviewMakers.cpp opens for touches. Move or resize both together.
        button->setPosition(Vec2{90, 180});
        // The listener uses this scene and its title through plain pointers; both the button and
        // the title are children of the scene.
        button->addClickEventListener([this](Ref*) {
            ++_clicks;
            _title->setString("按了 " + std::to_string(_clicks) + " 次");
            log("sample button clicked %d times", _clicks);
        });
        addChild(button, 3);

        ui::ScrollView* list = ui::ScrollView::create();
        list->setDirection(ui::ScrollView::Direction::VERTICAL);
        list->setContentSize(Size{130, 120});
        list->setInnerContainerSize(Size{130, 300});
        list->setPosition(Vec2{490, 110});
        for (int i = 0; i < 10; ++i) {
            Label* row = Label::createWithTTF("項目 " + std::to_string(i + 1), font, 14);
            row->setAnchorPoint(Vec2{0.0f, 0.5f});
            // Ten rows of 30 fill the inner height of 300: centres run from 285 for the first row
            // down to 15 for the last, and the 120 high view shows four rows' worth at a time.
            // Changing the row count means changing the inner height too.
            row->setPosition(8, 300 - 15 - 30 * i);
            list->addChild(row);
        }
        // A sibling under the list rather than a child of it, so it stays still while the rows
        // scroll. Its place and size repeat the list's.
        LayerColor* listBackground = LayerColor::create(Color4B{60, 66, 92, 255}, 130, 120);
        listBackground->setPosition(490, 110);
        addChild(listBackground, 0);
        addChild(list, 1);

        ParticleSystem::Config sparks;
        // 30 a second living at most 2.5 seconds makes about 75 alive at once, so the limit of 80
        // does not hold back the emission.
        sparks.totalParticles = 80;
        sparks.emissionRate = 30;
        sparks.life = 2.0f;
        sparks.lifeVar = 0.5f;
        sparks.angle = 90;
        sparks.angleVar = 30;
        sparks.speed = 50;
        sparks.speedVar = 10;
        sparks.gravity = Vec2{0, -30};
        sparks.startSize = 10;
        sparks.startSizeVar = 4;
        sparks.endSize = 2;
        sparks.startColor = Color4F{1.0f, 0.8f, 0.3f, 1.0f};
        sparks.endColor = Color4F{1.0f, 0.3f, 0.2f, 0.0f};
        if (ParticleSystemQuad* particles = ParticleSystemQuad::createWithConfig(sparks)) {
            particles->setTexture(paintTexture(16, 16, [](float x, float y) {
                // Alpha falls evenly from the centre to zero at radius 8. The corners lie beyond
                // that (about 1.33 at the first pixel), where the formula would turn negative and
                // not fit a byte, hence the test.
                const float d = std::hypot(x - 8.0f, y - 8.0f) / 8.0f;
                return Color4B{255, 255, 255, static_cast<uint8_t>(d >= 1.0f ? 0 : 255 * (1.0f - d))};
            }));
            particles->setPosition(320, 150);
            addChild(particles, 2);
        }

        _snapshot = RenderTexture::create(96, 48);
        if (_snapshot) {
            _snapshot->getSprite()->setPosition(Vec2{320, 215});
            addChild(_snapshot, 2);
            // Filled once the renderer is drawing frames.
            scheduleOnce([this](float) { paintSnapshot(); }, 0.0f, "snapshot");
        }
        scheduleUpdate();
        return true;
    }

private:
    // Scheduled by init after _snapshot was made, so it needs no null check. The content has no
    // parent, and the RefPtr holds it while it is drawn.
    void paintSnapshot() {
        RefPtr<Node> content(Node::create());
        content->addChild(LayerColor::create(Color4B{200, 90, 140, 255}, 96, 48));
        content->addChild(LayerColor::create(Color4B{250, 220, 120, 255}, 48, 24));
        _snapshot->beginWithClear(0, 0, 0, 0);
        // Visited by hand between beginWithClear and end, so the drawing goes into the texture
        // instead of the screen. The identity transform places the content at the texture's own
        // origin.
        content->visit(*Director::getInstance().getRenderer(), AffineTransform::IDENTITY, true);
        _snapshot->end();
    }

    float _time = 0.0f;
    int _clicks = 0;
    Label* _title = nullptr;
    RenderTexture* _snapshot = nullptr;
    // Unlike the title and the snapshot, which the scene holds as children, the state is no node,
    // so the scene keeps its own reference for update.
    RefPtr<GLProgramState> _grayState;
};

} // namespace

Scene* createEngineSampleScene() {
    return SampleScene::create();
}

bool SampleApplication::applicationDidFinishLaunching() {
    Director& director = Director::getInstance();
    director.setAnimationInterval(1.0f / 60.0f);
    // Set before the scene is built, since its positions are written for 640x360. SHOW_ALL keeps
    // that shape whole on other screens, leaving bars where the ratio differs.
    director.setDesignResolutionSize(640.0f, 360.0f, ResolutionPolicy::SHOW_ALL);
    director.runWithScene(createEngineSampleScene());
    return true;
}

// Pairs with applicationWillEnterForeground, which starts the animation that is stopped here.
void SampleApplication::applicationDidEnterBackground() {
    log("application entered the background");
    Director::getInstance().stopAnimation();
}

void SampleApplication::applicationWillEnterForeground() {
    log("application will enter the foreground");
    Director::getInstance().startAnimation();
}

} // namespace sample
