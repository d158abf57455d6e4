# `make package`: the Debian package darvex_VERSION_amd64.deb of what
# cmake --install puts in place (the programs, the libraries and headers,
# the CMake and pkg-config files, DemoDVX.DVK, the manual pages), under
# /usr. The programs' dependencies are the packages of the shared libraries
# they load, as dpkg-shlibdeps finds them; building a host against the
# static libraries also wants their -dev packages, which are recommended.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME darvex)
set(CPACK_PACKAGE_CONTACT "Darvex developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "forms engine: 16-colour data-entry forms over an emulated EGA/VGA adapter")
set(CPACK_PACKAGE_DESCRIPTION
    "The dvk tool builds, inspects, renders and runs form libraries; demodvx is the demonstration; libdarvex lets a program host the forms.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-dev, libpng-dev, libsqlite3-dev, libpq-dev")
include(CPack)
