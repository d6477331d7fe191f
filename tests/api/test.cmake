# The version resource is read through Windows' own version library.
if(WIN32)
  target_link_libraries(${target} PRIVATE version)
endif()
