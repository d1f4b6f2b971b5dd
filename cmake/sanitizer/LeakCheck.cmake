# Read by ctest before it starts the tests of a sanitized build. The leak checker's scan of thread-local
# storage sometimes crashes (a segmentation fault in its tracer) after the GL driver's threads and dynamically
# loaded modules are gone, depending on where the loader placed them. Not scanning it can only add reports
# (pointers kept nowhere but in thread-local storage), never hide a leak; the few such allocations of the
# loader and SDL are suppressed by name.
set(ENV{LSAN_OPTIONS} "use_tls=0:suppressions=${CMAKE_CURRENT_LIST_DIR}/leak-check.supp")
