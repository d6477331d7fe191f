# The version resource is read through Windows' own version library.
if(WIN32)
  target_link_libraries(${target} PRIVATE version)
endif()
target_compile_definitions(${target} PRIVATE SAMPLE_DRAWING="${PROJECT_SOURCE_DIR}/examples/kelp.vrt")
