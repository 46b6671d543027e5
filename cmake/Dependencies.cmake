# Every third-party library the project builds on, found once for all targets.
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(zstd CONFIG REQUIRED)
find_package(PNG REQUIRED)
find_package(CURL REQUIRED)
find_package(pugixml CONFIG REQUIRED)
find_package(box2d CONFIG REQUIRED)
find_package(RapidJSON CONFIG REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
# Debian's version file for SDL2_image is broken: ask for no version.
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)

add_library(koboru_rapidjson INTERFACE)
target_include_directories(koboru_rapidjson SYSTEM INTERFACE ${RAPIDJSON_INCLUDE_DIRS})
target_compile_definitions(koboru_rapidjson INTERFACE RAPIDJSON_HAS_STDSTRING=1)

if(KOBORU_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()
if(KOBORU_BENCH)
    find_package(benchmark REQUIRED)
endif()

# Collects the sources of one folder tree for a library.
function(koboru_glob_sources out)
    file(GLOB_RECURSE _found CONFIGURE_DEPENDS ${ARGN})
    set(${out} ${_found} PARENT_SCOPE)
endfunction()
