# The third-party libraries. They are private to the platform layer.

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Widgets)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_package(ZLIB REQUIRED)
pkg_check_modules(Xkb REQUIRED IMPORTED_TARGET xcb xcb-xkb)
pkg_check_modules(FFmpeg REQUIRED IMPORTED_TARGET GLOBAL libavcodec libavformat libavutil libswresample libswscale)
pkg_check_modules(Audio REQUIRED IMPORTED_TARGET openal fluidsynth)

# The shader compiler of effect files. glslang's CMake package would insist on its command-line tools.
pkg_check_modules(Glslang REQUIRED IMPORTED_TARGET spirv glslang SPIRV-Tools)
find_package(spirv_cross_core REQUIRED CONFIG)
find_package(spirv_cross_glsl REQUIRED CONFIG)
# glslang is built without the type information that this check refers to.
set_source_files_properties(platform/graphics/effect/shader_compiler.cpp PROPERTIES COMPILE_OPTIONS -fno-sanitize=vptr)

target_link_libraries(kq_platform PUBLIC Threads::Threads)
target_link_libraries(kq_platform PRIVATE Qt6::Widgets PkgConfig::Xkb OpenGL::OpenGL PkgConfig::FFmpeg PkgConfig::Audio)
target_link_libraries(kq_platform PRIVATE glslang-default-resource-limits PkgConfig::Glslang spirv-cross-glsl)
target_link_libraries(kq_platform PRIVATE ZLIB::ZLIB)
target_compile_definitions(kq_platform PRIVATE QT_NO_KEYWORDS)
