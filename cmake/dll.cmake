# VRTKELP.DLL and its import library, both from the one table src/api/exports.def.

set(export_table ${PROJECT_SOURCE_DIR}/src/api/exports.def)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${export_table})
file(READ ${export_table} exports)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  # 64-bit symbols carry no argument size; the exported names stay as they are.
  string(REGEX REPLACE "@[0-9]+\n" "\n" exports "${exports}")
endif()
file(CONFIGURE OUTPUT exports.def CONTENT "\${exports}")

enable_language(RC)
add_library(dll SHARED src/api/dll_main.cpp src/api/version.rc ${PROJECT_BINARY_DIR}/exports.def)
set_property(SOURCE src/api/version.rc APPEND PROPERTY INCLUDE_DIRECTORIES ${PROJECT_BINARY_DIR}/generated)
target_link_libraries(dll PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,engine>")
set_target_properties(dll PROPERTIES PREFIX "" OUTPUT_NAME VRTKELP SUFFIX .DLL ARCHIVE_OUTPUT_DIRECTORY CMakeFiles)

# The linker's own import library would offer the exported names; a host's compiler asks for the symbols.
string(REGEX REPLACE "([^ \n]+)=([^ \n]+)\n" "\\2 == \"\\1\"\n" imports "${exports}")
file(CONFIGURE OUTPUT imports.def CONTENT "\${imports}")
set(import_library ${PROJECT_BINARY_DIR}/libvrtkelp.dll.a)
# In the build folder, as dlltool names the library's own symbols for the path that it is given.
add_custom_command(
  OUTPUT ${import_library}
  COMMAND ${CMAKE_DLLTOOL} --input-def imports.def --output-lib libvrtkelp.dll.a
  DEPENDS ${PROJECT_BINARY_DIR}/imports.def)
add_custom_target(import_library ALL DEPENDS ${import_library})

# What a host links.
add_library(vrtkelp INTERFACE)
target_include_directories(vrtkelp INTERFACE include)
target_link_libraries(vrtkelp INTERFACE ${import_library})
add_dependencies(vrtkelp dll import_library)
