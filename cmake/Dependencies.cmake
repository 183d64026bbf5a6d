# Libraries Debian packages without CMake configs are wrapped here as imported targets.
find_path(UCL_INCLUDE_DIR ucl/ucl.h REQUIRED)
find_library(UCL_LIBRARY ucl REQUIRED)
add_library(Pinxel::ucl INTERFACE IMPORTED)
target_include_directories(Pinxel::ucl INTERFACE ${UCL_INCLUDE_DIR})
target_link_libraries(Pinxel::ucl INTERFACE ${UCL_LIBRARY})

find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(OpenCV REQUIRED COMPONENTS core imgproc objdetect saliency)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)

# A subsystem library made of every source file in its folder and in the sub-folders named
# by ROOMS. Folders add files freely without touching the build; the library's public headers
# are included by path from the top ("pictures/PictureFiles.h", "app/window/MainF.h").
function(pinxel_add_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;PRIVATE_LIBS;ROOMS" ${ARGN})
  set(sources "")
  foreach(dir IN ITEMS ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_ROOMS})
    cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${sources})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()
