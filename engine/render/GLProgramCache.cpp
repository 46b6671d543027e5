/*
 * Keeps named GLProgram objects and one shared GLProgramState per name behind a singleton created
 * on demand. Both maps own a retain on each entry, given back on replacement, removal or
 * destruction, while lookups hand out borrowed pointers. Adding a program compiles nothing; that
 * waits for GLProgram::use() or build().
 */
#include "engine/render/GLProgramCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"

#include <memory>

namespace engine {

namespace {

std::unique_ptr<GLProgramCache>& instance() {
    static std::unique_ptr<GLProgramCache> cache;
    return cache;
}

} // namespace

GLProgramCache& GLProgramCache::getInstance() {
    auto& cache = instance();
    // Also true after destroyInstance(), so a later call builds a new cache with fresh standard
    // programs.
    if (!cache) {
        cache.reset(new GLProgramCache());
    }
    return *cache;
}

void GLProgramCache::destroyInstance() {
    instance().reset();
}

GLProgramCache::GLProgramCache() {
    loadDefaultPrograms();
}

GLProgramCache::~GLProgramCache() {
    for (auto& entry : _sharedStates) {
        entry.second->release();
    }
    for (auto& entry : _programs) {
        entry.second->release();
    }
}

void GLProgramCache::loadDefaultPrograms() {
    addGLProgram(GLProgram::createWithByteArrays(GLProgram::positionTextureColorVertex(),
                                                 GLProgram::positionTextureColorFragment()),
                 GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    addGLProgram(GLProgram::createWithByteArrays(GLProgram::positionTextureColorNoMVPVertex(),
                                                 GLProgram::positionTextureColorFragment()),
                 GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
}

GLProgram* GLProgramCache::getGLProgram(std::string_view name) const {
    auto it = _programs.find(name);
    return it == _programs.end() ? nullptr : it->second;
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& name) {
    if (!program) {
        return;
    }
    // Retain comes before release, so adding the object already stored under this name keeps it
    // alive: the cache's share goes from 1 to 2 and back to 1.
    program->retain();
    auto [it, inserted] = _programs.emplace(name, program);
    if (!inserted) {
        it->second->release();
        it->second = program;
    }
}

void GLProgramCache::removeGLProgram(const std::string& name) {
    // The standard programs cannot be removed: GLRenderer::flush uses getDefaultProgram() without
    // a null check.
    if (name == GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR ||
        name == GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP) {
        return;
    }
    if (auto it = _programs.find(name); it != _programs.end()) {
        it->second->release();
        _programs.erase(it);
    }
}

GLProgram* GLProgramCache::getDefaultProgram() const {
    return getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
}

GLProgram* GLProgramCache::getOrLoadFragmentProgram(const std::string& name, std::string_view fragmentFile) {
    // A hit returns before the file is looked at, so a different fragmentFile under the same name
    // has no effect.
    if (GLProgram* cached = getGLProgram(name)) {
        return cached;
    }
    FileUtils& files = FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(fragmentFile);
    const std::string source = path.empty() ? std::string() : files.getStringFromFile(path);
    // Nothing is cached on failure, so the next call tries the file again.
    if (source.empty()) {
        logAt(LogLevel::Warning, "program: cannot read fragment program \"%.*s\"",
              static_cast<int>(fragmentFile.size()), fragmentFile.data());
        return nullptr;
    }
    GLProgram* program = GLProgram::createWithByteArrays(GLProgram::positionTextureColorNoMVPVertex(), source);
    program->setOrigin(std::string(fragmentFile));
    addGLProgram(program, name);
    return program;
}

GLProgramState* GLProgramCache::getSharedState(std::string_view name) {
    GLProgram* program = getGLProgram(name);
    if (!program) {
        return nullptr;
    }
    auto it = _sharedStates.find(name);
    // After addGLProgram has replaced a program, the stored state still refers to the old one. The
    // comparison catches this, and a new state takes its place without the old one's uniforms.
    if (it != _sharedStates.end() && it->second->getGLProgram() == program) {
        return it->second;
    }
    GLProgramState* state = GLProgramState::create(program);
    state->retain();
    if (it != _sharedStates.end()) {
        it->second->release();
        it->second = state;
    } else {
        _sharedStates.emplace(std::string(name), state);
    }
    return state;
}

} // namespace engine
