# Installing and packaging the game for a Linux desktop.
#
#   cmake --install build/release --prefix ~/.local     # no root needed
#   (cd build/release && cpack -G DEB)                   # sitework_<version>_<arch>.deb
#
# Everything goes under the prefix where desktops look: bin/sitework, the desktop entry in
# share/applications, the icon in share/icons/hicolor, the AppStream metainfo in share/metainfo.
# The game has no data files of its own: its art and sounds are made in code, and its font
# comes from the fonts-noto-cjk package.
include(GNUInstallDirs)

set(SITEWORK_APP_ID org.sitework.Sitework)
# --version prints the project's version.
target_compile_definitions(sitework_app PRIVATE SITEWORK_VERSION="${PROJECT_VERSION}")

# The icon is drawn by the game itself (the repository keeps no images).
set(SITEWORK_ICON ${CMAKE_BINARY_DIR}/${SITEWORK_APP_ID}.png)
add_custom_command(OUTPUT ${SITEWORK_ICON}
  COMMAND sitework --write-icon ${SITEWORK_ICON}
  DEPENDS sitework
  COMMENT "Drawing the desktop icon")
add_custom_target(sitework_icon ALL DEPENDS ${SITEWORK_ICON})
configure_file(${CMAKE_SOURCE_DIR}/data/linux/${SITEWORK_APP_ID}.metainfo.xml
               ${CMAKE_BINARY_DIR}/${SITEWORK_APP_ID}.metainfo.xml @ONLY)

install(TARGETS sitework RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/linux/${SITEWORK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${SITEWORK_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${CMAKE_BINARY_DIR}/${SITEWORK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The package's dependencies: the runtime packages of scripts/debian-packages.txt. A -dev
# package stands for the library it builds against; header-only, build and test packages bring
# nothing at run time.
set(_runtime_libsdl2-dev "libsdl2-2.0-0")
set(_runtime_libepoxy-dev "libepoxy0, libgl1, libegl1")
set(_runtime_libbullet-dev "libbullet3.24")
set(_runtime_libsqlite3-dev "libsqlite3-0")
set(_runtime_libfreetype-dev "libfreetype6")
set(_runtime_libfontconfig-dev "libfontconfig1")
set(_runtime_libopenal-dev "libopenal1")
set(_runtime_libstb-dev "libstb0")
set(_build_only build-essential cmake pkg-config libglm-dev nlohmann-json3-dev libgtest-dev
    libgmock-dev libbenchmark-dev desktop-file-utils appstream)
file(STRINGS ${CMAKE_SOURCE_DIR}/scripts/debian-packages.txt _wanted REGEX "^[^#]")
set(_depends "")
foreach(pkg IN LISTS _wanted)
  string(STRIP "${pkg}" pkg)
  if(pkg STREQUAL "" OR pkg IN_LIST _build_only)
    continue()
  endif()
  if(DEFINED _runtime_${pkg})
    list(APPEND _depends "${_runtime_${pkg}}")
  elseif(pkg MATCHES "-dev$")
    message(WARNING "cmake/Packaging.cmake: no runtime package known for ${pkg}; the .deb will "
                    "not depend on it")
  else()
    list(APPEND _depends "${pkg}")  # already a runtime package (drivers, fonts)
  endif()
endforeach()
list(JOIN _depends ", " SITEWORK_DEB_DEPENDS)

set(CPACK_PACKAGE_NAME sitework)
set(CPACK_PACKAGE_VENDOR "Sitework")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "construction-vehicle driving game")
set(CPACK_PACKAGE_DESCRIPTION
    "Drive a dump truck and an excavator on a building site: park in marked zones, dig sand out "
    "of a deforming terrain, load the truck and tip it, in ten timed levels and a free mode.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Sitework developers <sitework@localhost>")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${SITEWORK_DEB_DEPENDS}")
# A sanitizer build's package also needs the sanitizer runtimes (the packaging test uses it).
if(SITEWORK_SANITIZE)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libasan8, libubsan1")
endif()
include(CPack)

# The packaging test: packs this build, unpacks it into a scratch root and runs the installed
# game headless. It reuses the binary this build already made, so it costs a package, not a
# second build.
if(SITEWORK_TESTS)
  add_test(NAME package_deb
           COMMAND ${CMAKE_SOURCE_DIR}/scripts/test-package.sh ${CMAKE_BINARY_DIR}
                   ${CMAKE_BINARY_DIR}/test-tmp/package)
  set_tests_properties(package_deb PROPERTIES TIMEOUT 300)
endif()
