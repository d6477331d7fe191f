# The library's one version number is the project's VERSION: GetVRTRenderVersion answers it, and the DLL's version
# resource shows it.

configure_file(cmake/version.h.in generated/api/version.h @ONLY)
# Only the file that answers it reads the header, so the rest of the engine is compiled as before.
set_property(SOURCE src/api/number_exports.cpp APPEND PROPERTY INCLUDE_DIRECTORIES ${PROJECT_BINARY_DIR}/generated)
