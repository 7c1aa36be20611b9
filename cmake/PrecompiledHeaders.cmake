# The sanitizer build compiles every file with ASan, UBSan and the fuzzer's
# coverage, where parsing the engine's headers (and the JSON library's
# templates) in every file costs as much as the file itself. With
# ARCHERY_PRECOMPILE_HEADERS each target parses them once, in a precompiled
# header. The clang-asan and web presets turn it on. A file that forgets an
# include does not fail here: see UnityBuild.cmake for the builds that
# compile every file on its own.
function(archery_precompile_headers dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    # The engine core itself is what the header gathers, and its files keep
    # helpers of their own in namespace core. C files (the web's sound
    # decoder) take none.
    if(sources AND type MATCHES "^(OBJECT_LIBRARY|STATIC_LIBRARY|EXECUTABLE)$"
       AND NOT target STREQUAL "archery_core")
      target_precompile_headers(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/platform/core/Core.h>")
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    archery_precompile_headers(${subdir})
  endforeach()
endfunction()

if(ARCHERY_PRECOMPILE_HEADERS)
  archery_precompile_headers(${CMAKE_SOURCE_DIR})
endif()
