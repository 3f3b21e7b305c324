# `cpack -G DEB` (./go package): a Debian package of what `cmake --install` installs, under /usr. Depends is
# computed from the programs' shared libraries by dpkg-shlibdeps, never typed here; the packages found only at
# run time (the font, the link opener) are named as well.
set(CPACK_PACKAGE_NAME twinform)
set(CPACK_PACKAGE_VENDOR "The Twinform developers")
set(CPACK_PACKAGE_CONTACT "The Twinform developers <twinform@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D mission shooter with a robot and a jet form")
set(CPACK_PACKAGE_DESCRIPTION "Twinform is a single-player 3D mission shooter: twenty timed zombie missions in
two sets of ten, a player who switches between a robot form with guns and a
jet form, and menus with level unlocking.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/twinform/twinform")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Found at run time, so no library names them: the font every text is drawn with, the program links open with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
