# As the sanitize build, but with Clang, whose libFuzzer steers by coverage.
set(CMAKE_C_COMPILER clang-16)
set(CMAKE_CXX_COMPILER clang++-16)
# Wine moves the program to a stack of its own, which would make every input look like a new depth.
set(CMAKE_CXX_FLAGS_INIT "-gline-tables-only -gdwarf-4 -fsanitize=address,undefined,float-cast-overflow,fuzzer-no-link \
-fno-sanitize=vptr,function -fno-sanitize-recover=all -fno-sanitize-coverage=stack-depth -D_GLIBCXX_ASSERTIONS")

execute_process(COMMAND clang++-16 -print-runtime-dir OUTPUT_VARIABLE runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
set(VRT_SANITIZER_LIBRARIES "-L${runtime} -lclang_rt.fuzzer_no_main-x86_64 -lclang_rt.asan_static-x86_64 \
-lclang_rt.asan-x86_64")
