# Unity builds: each target compiles its .cpp files in batches, one
# translation unit a batch, so the engine's headers, the JSON library and
# GoogleTest are parsed once a batch instead of once a file. CI's two builds
# (the release and clang-asan presets) turn it on with ARCHERY_UNITY_BUILD.
# A file that clashes with another in one batch (the same name in two
# anonymous namespaces) gets a name of its own; one that cannot share a batch
# sets SKIP_UNITY_BUILD_INCLUSION and says why.
#
# Unity batches and the precompiled header both hide a missing include (the
# file sees what its neighbours or the header brought in). CI's builds take
# one or the other for time (the web preset the header); the debug and asan
# presets take neither, so there every file compiles on its own.
option(ARCHERY_UNITY_BUILD "compile each target's sources in unity batches" OFF)
set(ARCHERY_UNITY_BATCH_SIZE 8 CACHE STRING "source files in one unity batch")
if(ARCHERY_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${ARCHERY_UNITY_BATCH_SIZE})
endif()
