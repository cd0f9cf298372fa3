# The third-party libraries. They are private to the platform layer.

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Widgets)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_package(ZLIB REQUIRED)
pkg_check_modules(FFmpeg REQUIRED IMPORTED_TARGET GLOBAL libavcodec libavformat libavutil libswresample libswscale)
pkg_check_modules(Audio REQUIRED IMPORTED_TARGET openal fluidsynth)

target_link_libraries(kq_platform PUBLIC Threads::Threads)
target_link_libraries(kq_platform PRIVATE Qt6::Widgets OpenGL::OpenGL PkgConfig::FFmpeg PkgConfig::Audio)
target_link_libraries(kq_platform PRIVATE ZLIB::ZLIB)
target_compile_definitions(kq_platform PRIVATE QT_NO_KEYWORDS)
