target_compile_definitions(${target} PRIVATE SAMPLE_DRAWING="${PROJECT_SOURCE_DIR}/examples/kelp.vrt")
