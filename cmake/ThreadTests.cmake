# The tests that start threads, built alone over the engine layer for the tsan
# preset (ThreadSanitizer): the sound bank's renderer thread racing the first
# plays, and the registry's lock under contending threads. Nothing else in the
# game starts a thread (the window's sound rendering is the sound bank's).
# A new test that starts a thread goes into this list.
set(SUDSRUN_THREAD_TESTS
  tests/platform/audio/SoundBankTest.cpp
  tests/platform/core/ReentrantLockTest.cpp
)
enable_testing()
include(GoogleTest)
add_executable(thread_tests ${SUDSRUN_THREAD_TESTS})
target_include_directories(thread_tests PRIVATE tests)
target_link_libraries(thread_tests PRIVATE sudsrun_platform GTest::gtest GTest::gtest_main)
# A race is a failure, reported with both stacks.
gtest_discover_tests(thread_tests PROPERTIES LABELS threads
  ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1 second_deadlock_stack=1"
  DISCOVERY_TIMEOUT 60 WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
