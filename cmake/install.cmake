# What `cmake --install` lays out: the DLL, its import library and the table for other toolchains' `lib /def`, the
# header, and a package file for find_package.

install(PROGRAMS $<TARGET_FILE:dll> DESTINATION bin)
install(FILES ${import_library} ${PROJECT_BINARY_DIR}/host/VRTKELP.def DESTINATION lib)
install(FILES include/vrtkelp.h DESTINATION include)

configure_file(cmake/vrtkelp-config.cmake.in package/vrtkelp-config.cmake @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/vrtkelp-config.cmake DESTINATION lib/cmake/vrtkelp)
