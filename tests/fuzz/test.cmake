target_link_libraries(${target} PRIVATE fuzz_targets)
target_compile_definitions(${target} PRIVATE FINDINGS="${PROJECT_SOURCE_DIR}/fuzz/findings")
