# Native code against Wine's libraries: the only way to put the sanitizers on a Windows program here.
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_CXX_FLAGS_INIT "-g1 -fsanitize=address,undefined,float-cast-overflow -fno-sanitize=vptr \
-fno-sanitize-recover=all -D_GLIBCXX_ASSERTIONS")
set(VRT_SANITIZER_LIBRARIES "-lasan -lubsan")
