# The settings of the Windows build: the core (model/, generator/, db/), the
# platform layer and quorvane-gen over the system's odbc32, without Qt. Its
# tests are Windows programs that CTest runs under Wine (tests/windows/).
set(CMAKE_CXX_STANDARD_LIBRARIES "")
# The ODBC headers need windows.h first; the narrow ODBC entry points
# (SQLDriverConnect, not SQLDriverConnectA) are the ones called, so
# UNICODE stays undefined.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

# The build's Windows programs run here under Wine (tests, benchmarks).
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/windows/wine-run.sh)
