set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)

# -fwrapv: the engine relies on 32-bit wrap-around.
add_compile_options(-fwrapv -Wall -Wextra -Werror -Wno-missing-field-initializers)
add_compile_options("$<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wshadow=local;-Wnon-virtual-dtor;-Wsuggest-override>")
# Clang takes a fold expression over one comparison for needless parentheses.
add_compile_options("$<$<COMPILE_LANG_AND_ID:CXX,Clang>:-Wno-parentheses-equality>")
add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN)

if(WIN32)
  add_compile_options(-O2)
else()
  # Wine's headers give its functions hidden visibility, which every type that names one would be warned about.
  add_compile_options(-O1 -fPIC -Wno-attributes "SHELL:-isystem /usr/include/wine/wine/windows")
  set(CMAKE_EXECUTABLE_SUFFIX .exe.so)
  set(CMAKE_CXX_LINK_EXECUTABLE
      "wineg++ -m64 <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES> ${VRT_SANITIZER_LIBRARIES}")
endif()
