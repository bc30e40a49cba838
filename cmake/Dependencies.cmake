# The Debian libraries the runner calls. scripts/setup.sh installs them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(RUNNER_PKGS REQUIRED IMPORTED_TARGET
  sdl2 x11 epoxy freetype2 libpng libjpeg zlib libzip json-c vorbisidec ogg libmpg123 libpcre2-8 libcurl
  libvkd3d-shader spirv-cross-c-shared)
find_package(box2d REQUIRED)
find_library(GIF_LIBRARY gif REQUIRED)

add_library(runner_deps INTERFACE)
target_link_libraries(runner_deps INTERFACE PkgConfig::RUNNER_PKGS box2d::box2d ${GIF_LIBRARY} Threads::Threads ${CMAKE_DL_LIBS})
