#!/bin/sh
# Runs a test program of the AddressSanitizer build with Mesa's software
# driver loaded from the start. SDL unloads the driver when the program ends,
# before the leak check, which then no longer sees the driver's own globals
# and reports what they hold as leaks. Used as the test launcher:
#   cmake ... -DCMAKE_CROSSCOMPILING_EMULATOR=$PWD/tests/sanitizers/keep-gl-driver.sh
driver=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so
# Programs the tests start (zip, the shell) inherit the driver, not the
# sanitizer, whose runtime the test program links itself.
if [ -e "$driver" ]; then
    LD_PRELOAD="$driver${LD_PRELOAD:+:$LD_PRELOAD}"
    ASAN_OPTIONS="verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
    export LD_PRELOAD ASAN_OPTIONS
fi
# GTK's accessibility bridge, loaded with the first web view, keeps strings
# it never frees; a test run has no accessibility bus for it anyway.
NO_AT_BRIDGE=1
export NO_AT_BRIDGE
exec "$@"
