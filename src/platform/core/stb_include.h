#pragma once
// Around the stb headers (public domain single-file libraries from Debian's libstb-dev), whose
// code the project's warnings would stop: GR_STB_BEGIN before the #include, GR_STB_END after.
#if defined(__GNUC__)
#define GR_STB_BEGIN                                                                       \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wunused-function\"") \
        _Pragma("GCC diagnostic ignored \"-Wsign-compare\"")                               \
            _Pragma("GCC diagnostic ignored \"-Wmissing-field-initializers\"")             \
                _Pragma("GCC diagnostic ignored \"-Wimplicit-fallthrough\"")               \
                    _Pragma("GCC diagnostic ignored \"-Wunused-but-set-variable\"")        \
                        _Pragma("GCC diagnostic ignored \"-Wpedantic\"")
#define GR_STB_END _Pragma("GCC diagnostic pop")
#else
#define GR_STB_BEGIN
#define GR_STB_END
#endif
