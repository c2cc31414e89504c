# What `make install` puts in place and `make package` packs: the executable in bin, the
# assets in share/modshelf (where the executable looks first: ../share/modshelf from its own
# folder, so any prefix works), the desktop entry, its icon and the add-on files' MIME types.
install(TARGETS modshelf RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/modshelf)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/modshelf.desktop DESTINATION share/applications)
# Drawn by the catalogue generator (tools/catalogue/appicon.py).
install(FILES ${CMAKE_SOURCE_DIR}/assets/images/app/modshelf.png DESTINATION share/icons/hicolor/256x256/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/modshelf-mime.xml DESTINATION share/mime/packages RENAME modshelf.xml)

# The Debian package. Its library dependencies come from dpkg-shlibdeps, which reads what the
# executable links; what it does not link is named here. The desktop database and the MIME
# cache are brought up to date by dpkg's triggers of those packages, so no maintainer scripts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME modshelf)
set(CPACK_PACKAGE_VENDOR modshelf)
set(CPACK_PACKAGE_CONTACT "modshelf developers <modshelf@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "catalogue of mods and skins for the block-building game")
set(CPACK_PACKAGE_DESCRIPTION "Browse mods and skins, unlock one by watching an advert of a simulated ad network,
install a mod's add-on file and hand it to the game, or save a skin's texture into the
pictures folder. Runs in a window, or headless with a script and PNG screenshots.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The labels' font is a file, not a library, unseen by dpkg-shlibdeps; the opener is a program.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
