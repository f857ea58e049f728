// The sanitizer build's settings, built into each of its programs so that
// they hold however the program is started: by ctest, by the pilot or by hand.
// Every report is fatal.

#include <dlfcn.h>
#include <initializer_list>

extern "C" const char* __asan_default_options()
{
    return "halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1";
}

// The dynamic loader's own blocks are left out of the leak check: scanning
// them crashed the checker's tracer on some runs (a glibc and LeakSanitizer
// mismatch, not a report), and left out they show one block of the loader's
// list of loaded libraries that it keeps for good, which is not ours either.
extern "C" const char* __lsan_default_options()
{
    return "use_ld_allocations=0";
}

// add_to_global_resize: a block the loader keeps for good. On Debian 13 the
// loader's frames come without names, so its own blocks are known by its
// module; and Mesa 25's GLX leaves blocks at exit that a bare window of the
// window library, with none of our code, leaves as well.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:add_to_global_resize\n"
           "leak:ld-linux-x86-64.so.2\n"
           "leak:libGLX_mesa.so.0\n";
}

extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

namespace
{
// Mesa's software renderer, which the window library loads for its drawing,
// is unloaded when the last drawing context goes, before the leak check at
// exit. Two 56-byte blocks that only its own data still pointed to then look
// leaked, from frames that can no longer be named. Loaded first and kept to
// the end, it keeps them reachable, and any leak left is a real one.
__attribute__((constructor)) void garderLeRenduLogiciel()
{
    for (const char* chemin : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                               "/usr/lib64/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"})
        if (dlopen(chemin, RTLD_LAZY | RTLD_NODELETE) != nullptr)
            return;
}
} // namespace
