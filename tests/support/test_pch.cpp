// The source the test programs' precompiled header is made with (see
// CMakeLists.txt here); it has no code of its own.
