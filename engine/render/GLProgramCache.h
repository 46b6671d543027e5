#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

class GLProgram;
class GLProgramState;

// Programs by name. It starts with the engine's standard position-texture-colour programs (with and without the
// model-view matrix), which it owns for the life of the process; game programs are added under their own names
// and reused, so a fragment program file is read and compiled once.
class GLProgramCache {
public:
    static GLProgramCache& getInstance();
    // Releases every program and drops the singleton (tests, shutdown).
    static void destroyInstance();
    ~GLProgramCache();

    GLProgram* getGLProgram(std::string_view name) const;
    // Retains the program; replaces (and releases) one cached under the same name.
    void addGLProgram(GLProgram* program, const std::string& name);
    void removeGLProgram(const std::string& name);
    size_t getProgramCount() const { return _programs.size(); }

    // The standard program the null program state stands for.
    GLProgram* getDefaultProgram() const;

    // A program of the standard vertex program (without the model-view matrix) and the fragment program read
    // from the file through FileUtils, cached under name; the cached one when name is already there. Null
    // (logged) when the file cannot be read.
    GLProgram* getOrLoadFragmentProgram(const std::string& name, std::string_view fragmentFile);

    // The state GLProgramState::getOrCreateWithGLProgramName hands out; null for an unknown name.
    GLProgramState* getSharedState(std::string_view name);

private:
    GLProgramCache();
    void loadDefaultPrograms();

    std::map<std::string, GLProgram*, std::less<>> _programs;
    std::map<std::string, GLProgramState*, std::less<>> _sharedStates;
};

} // namespace engine
