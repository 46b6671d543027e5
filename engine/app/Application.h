#pragma once

#include <string>

namespace engine {

class Host;

// Pixel format the game asks of the GL context before the host makes it.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

// The game's application object: hosts call these hooks around the frame loop. Exactly one exists at a time.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();

    // Called first, before any window or context exists.
    virtual void initGLContextAttrs() {}
    // The window and the Director are ready: configure them and run the first scene. False stops the host.
    virtual bool applicationDidFinishLaunching() = 0;
    // The window was minimised (or the phone's app left the screen); the frame loop pauses after this.
    virtual void applicationDidEnterBackground() {}
    // The window is back; the frame loop resumes after this.
    virtual void applicationWillEnterForeground() {}

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static const GLContextAttrs& getGLContextAttrs();

    // The device language as a lowercase ISO 639-1 code ("en", "zh", ...), from the host or the environment.
    std::string getCurrentLanguageCode() const;
    // Asks the host to open an address outside the game; false where the host cannot.
    bool openURL(const std::string& url);

    void setHost(Host* host) { _host = host; }
    Host* getHost() const { return _host; }

private:
    Host* _host = nullptr;
};

// What a host (desktop window, headless runner) offers the application.
class Host {
public:
    virtual ~Host() = default;
    virtual const char* getName() const = 0;
    virtual bool openURL(const std::string& url) {
        (void)url;
        return false;
    }
    // Empty means: read the language from the environment.
    virtual std::string getLanguageCode() const { return {}; }
};

} // namespace engine
