# The Debian package, made by CPack from the install rules (sh scripts/package.sh).
# Name, version, summary and homepage come from project().
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantor)
set(CPACK_PACKAGE_CONTACT "Vantor developers <vantor@vantor.org>")
set(CPACK_PACKAGE_DESCRIPTION
    "Vantor finds processors on the local network, on serial ports and behind USB bridges, \
shows each as a card, opens its editor and copies channel settings between processors. \
Quillon designs linear-phase FIR filters by the window method. procsim plays processors \
for trying Vantor without hardware.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Library dependencies are read off the programs; the fonts that stand in for the
# programs' face names are not libraries, so they are named here; the file dialog's
# Chinese comes from Qt's translations, which are data, so a recommendation.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-wqy-zenhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# postinst lets udev apply the bridge rule to bridges already plugged in.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
