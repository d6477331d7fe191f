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

# The same table for hosts made with other toolchains, whose `lib /def` makes an import library from it. Each line names
# an export and gives the symbol that a host's compiler asks for. `lib` reads a bare `Foo` as the C function `Foo` (the
# symbol `_Foo` in 32 bits) and takes a name with an `@` as it stands; `Foo=Bar` cannot help, as `Bar` would be a symbol
# of the DLL's own objects. So a __stdcall function exported under a name other than its symbol (`Foo` for `_Foo@4` in
# 32 bits, `_Foo@4` for `Foo` in 64) is written `SYMBOL EXPORTAS NAME`.
file(STRINGS ${export_table} entries REGEX "^  [^ ;]")
list(TRANSFORM entries STRIP)
set(machine x64)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(machine x86)
endif()
set(bare_symbols)  # what a line of the bare name gives, for each export
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "=.*" "" name "${entry}")
  if(machine STREQUAL x86 AND NOT name MATCHES "@")
    string(PREPEND name _)
  endif()
  list(APPEND bare_symbols "${name}")
endforeach()
set(host_exports "; lib /def:VRTKELP.def /machine:${machine} makes an import library for this VRTKELP.DLL.\n")
string(APPEND host_exports "; SYMBOL EXPORTAS NAME: the compiler's SYMBOL calls the export NAME.\nLIBRARY VRTKELP.DLL\nEXPORTS\n")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "=.*" "" name "${entry}")
  string(REGEX REPLACE "^[^=]*=" "" symbol "${entry}")
  if(machine STREQUAL x86)
    string(PREPEND symbol _)
  else()
    string(REGEX REPLACE "@[0-9]+$" "" symbol "${symbol}")
  endif()
  # A bare name where it or another export's line gives the symbol; two lines of one symbol would clash.
  if(NOT entry MATCHES "=" OR symbol IN_LIST bare_symbols)
    string(APPEND host_exports "  ${name}\n")
  else()
    string(APPEND host_exports "  ${symbol} EXPORTAS ${name}\n")
  endif()
endforeach()
file(CONFIGURE OUTPUT host/VRTKELP.def CONTENT "${host_exports}")

# What a host links.
add_library(vrtkelp INTERFACE)
target_include_directories(vrtkelp INTERFACE include)
target_link_libraries(vrtkelp INTERFACE ${import_library})
add_dependencies(vrtkelp dll import_library)
